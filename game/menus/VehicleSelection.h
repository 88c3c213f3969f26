#pragma once
// The loadout shop (a weapon shop despite its name): the player browses the five weapons, buys one
// with money, selects an owned one as the weapon carried into missions, and buys grenades with
// coins. The shop's object template is also where the game keeps the weapon price list and the
// weapon names (the names of its weapon display objects), for the rest of the game to read.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace torvane {

class WeaponInHand;

class VehicleSelection : public engine::Behaviour {
  TORVANE_COMPONENT(VehicleSelection, engine::Behaviour)
 public:
  static constexpr int kGrenadePriceInCoins = 1;
  static constexpr int kDeveloperMoney = 500;

  // One perk on show: its display.
  struct PerksAttribs {
    engine::Ref<engine::GameObject> perkModel;
    static void reflect(engine::RecordBuilder<PerksAttribs>& r);
  };
  // The perk section: the grenade is the one perk sold.
  struct Perks {
    engine::Ref<engine::GameObject> buyButton;
    std::vector<PerksAttribs> perkAttribs;
    static void reflect(engine::RecordBuilder<Perks>& r);
  };

  // The shop of the loaded shop scene; reads as gone without one.
  static engine::Ref<VehicleSelection> instance;

  engine::Ref<engine::GameObject> Loading;
  int PlayerID = 0;  // the weapon on show
  int PerkID = 0;
  int balance = 0;   // the shop's working copy of the money; purchases test and take from it
  engine::Ref<engine::Text> balanceText;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::GameObject> perkAmount;  // the grenade counter: its first text shows the grenades
  std::vector<engine::Ref<engine::GameObject>> Players;  // display of each weapon, named after it
  engine::Ref<engine::GameObject> activeVehicle;
  int player = 0;
  std::vector<int> Prices;
  std::vector<std::string> weaponNames;
  engine::Ref<engine::Text> price;
  std::vector<engine::Ref<engine::GameObject>> weaponSelectedImages;
  std::vector<engine::Ref<engine::GameObject>> PlayerSpecs;
  Perks perks;
  engine::Ref<engine::GameObject> activeVehileSpecs;
  std::shared_ptr<const engine::AudioClip> buttonSound;
  engine::Ref<engine::GameObject> BuyDialouge;
  engine::Ref<engine::GameObject> NoCashDialouge;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> LockImage;
  engine::Ref<engine::GameObject> selectBtn;
  // Shown while the weapon on show is the one carried into missions.
  engine::Ref<engine::GameObject> selectedMark;
  // The rack that shows the weapon carried into missions, apart from the stand the player browses
  // on; it follows a new selection at once.
  engine::Ref<WeaponInHand> carriedRack;

  std::vector<int>& GetPrices() { return Prices; }
  std::vector<std::string>& GetWeaponsNames();

  void awake() override;
  void start() override;
  void update() override;

  // ---- the shop's buttons ---------------------------------------------------------------------
  void CurrentVehicle(int id);
  void BUyButtonClick();
  void BUyButtonNOClick();
  void BuyPlayer();
  void NoCashOkButton();
  void SelectPlayer();
  void CurrentPerk(int id);
  void BuyGrenade();
  void DisablePerks();
  void back();
  void PlayUIButtonSound();
  static void reflect(engine::TypeBuilder<VehicleSelection>& t);

 private:
  bool owns(int weapon) const;
  void hideWeaponOnShow();
  void showGrenades();
  engine::Routine loadscene2();
};

}  // namespace torvane
