#pragma once
// The main menu controller. Its static members carry the chosen game mode and the weapon-selection
// record into the gameplay and result scenes.
#include <vector>

#include "engine/Engine.h"
#include "menus/VehicleSelection.h"

namespace torvane {

class MainMenuu : public engine::Behaviour {
  TORVANE_COMPONENT(MainMenuu, engine::Behaviour)
 public:
  enum class GameMode : std::int32_t { Campaign = 0, Survival = 1 };

  // Which weapons the player owns and carries, and the shop's price list and weapon names.
  struct WeaponSelection {
    engine::Ref<VehicleSelection> vehicleSelectionPrefab;  // on the shop's object template
    int unlockWeaponID = 0;  // handed from the result screen to the shop; 0 means none

    int CurrentWeaponID() const;
    std::vector<int> GetUnlockedWeaponsList() const;
    std::vector<int>& GetPrices();
    std::vector<std::string>& GetWeaponsNames();
    static void reflect(engine::RecordBuilder<WeaponSelection>& r);
  };

  static engine::Retained<MainMenuu> Instance;  // stays readable after the menu scene is gone
  static GameMode gameMode;

  WeaponSelection weaponSelection;

  void awake() override;
  void SetMainMenuInstance();
  static void reflect(engine::TypeBuilder<MainMenuu>& t);
};

}  // namespace torvane

TORVANE_ENUM(torvane::MainMenuu::GameMode, {torvane::MainMenuu::GameMode::Campaign, "Campaign"},
             {torvane::MainMenuu::GameMode::Survival, "Survival"})
