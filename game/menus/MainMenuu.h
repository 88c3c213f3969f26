#pragma once
// The main menu controller. The game mode it sets and its weapon-selection record live in the
// session, so that the gameplay and result scenes read them after the menu scene is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "menus/VehicleSelection.h"

namespace engine {
class Text;
}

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

  // What the latest main menu leaves for the rest of the run: the controller (gone with its scene)
  // and its weapon-selection record, which outlives it.
  struct CrossScene {
    engine::Ref<MainMenuu> controller;
    WeaponSelection weaponSelection;
  };

  // The latest main menu of the run; a null reference (logged, never a crash) before the first.
  static CrossScene& Instance();
  static bool hasInstance();
  // The mode the next gameplay scene runs in; Campaign again whenever a main menu becomes Instance.
  static GameMode& gameMode();

  // The record the run takes over when this controller becomes Instance (editor-set).
  WeaponSelection weaponSelection;
  engine::Ref<engine::Text> balance;  // shows the money

  void awake() override;
  void SetMainMenuInstance();
  // The reward of a watched video (from the ad controller): 250 money, saved at once.
  void RewardedMoney();
  static void reflect(engine::TypeBuilder<MainMenuu>& t);
};

}  // namespace torvane

TORVANE_ENUM(torvane::MainMenuu::GameMode, {torvane::MainMenuu::GameMode::Campaign, "Campaign"},
             {torvane::MainMenuu::GameMode::Survival, "Survival"})
