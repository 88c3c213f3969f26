/*
 * Runs the shop on two records of money: `balance`, a working copy that weapon purchases are
 * tested against, and the saved progress they are written into. start shows a first weapon, then
 * fills in the balance and the texts. CurrentVehicle swaps the display and sets the buttons by
 * ownership, and BuyPlayer calls it again after unlocking. CurrentPerk replaces the weapon view
 * with the perk view, and CurrentVehicle returns from it through DisablePerks. SelectPlayer and
 * back both lead to the main menu, but only back goes through the ad wait.
 */
#include "menus/VehicleSelection.h"

#include <string>

#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "core/SoundManager.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuu.h"
#include "menus/MenuSupport.h"
#include "mission/SceneChain.h"
#include "props/WeaponInHand.h"

namespace torvane {

engine::Ref<VehicleSelection> VehicleSelection::instance;

namespace {
constexpr double kBackWaitBeforeAd = 2;
constexpr double kBackWaitAfterAd = 0.5;
constexpr float kMenuMusicVolume = 0.9f;

// An entry of an editor-set list that the scene may leave short (a selection mark, a perk display).
void showEntry(const std::vector<engine::Ref<engine::GameObject>>& list, int index, bool shown) {
  // An index outside the list or an empty entry is skipped, unlike show(), which needs a valid
  // reference.
  if (index >= 0 && static_cast<std::size_t>(index) < list.size() && list[static_cast<std::size_t>(index)])
    list[static_cast<std::size_t>(index)]->setActive(shown);
}
}  // namespace

void VehicleSelection::PerksAttribs::reflect(engine::RecordBuilder<PerksAttribs>& r) {
  r.field("perkModel", &PerksAttribs::perkModel);
}

void VehicleSelection::Perks::reflect(engine::RecordBuilder<Perks>& r) {
  r.field("buyButton", &Perks::buyButton).field("perkAttribs", &Perks::perkAttribs);
}

std::vector<std::string>& VehicleSelection::GetWeaponsNames() {
  // Rebuilt on every call, so edits a caller made through the returned reference are lost at the
  // next one. An empty display keeps an empty name, which keeps the name indices in step with
  // Players.
  weaponNames.assign(Players.size(), std::string());
  for (std::size_t i = 0; i < Players.size(); ++i)
    if (Players[i]) weaponNames[i] = Players[i]->name();
  return weaponNames;
}

bool VehicleSelection::owns(int weapon) const {
  // An index outside carData throws; an empty entry counts as not owned.
  const auto& car = progress().carData.at(static_cast<std::size_t>(weapon));
  return car && car->unlocked;
}

// ---- creation, first frame, every frame -------------------------------------------------------

void VehicleSelection::awake() {
  instance.reset(this);
  // Only hides the controls for an owned weapon; the full set of buttons is settled when start
  // calls CurrentVehicle.
  if (owns(PlayerID)) {
    show(BuyButton, false);
    show(LockImage, false);
  }
}

void VehicleSelection::start() {
  // The weapon the result screen's notice named is shown first, once.
  int& handOver = MainMenuu::Instance().weaponSelection.unlockWeaponID;
  // A reference into the main menu's data, so clearing it below clears it there too. A value of 3
  // opens the shop on weapon 3 and leaves 0, and the next visit opens on weapon 0. Values below 1
  // mean that nothing was handed over, so weapon 0 needs no notice of its own.
  if (handOver < 1) {
    CurrentVehicle(0);
  } else {
    CurrentVehicle(handOver);
    handOver = 0;
  }
  const GameData& data = progress();
  // BuyPlayer compares prices with this copy, so it has to be filled before a purchase can
  // succeed. CurrentVehicle above does not read it, which is why it may run first.
  balance = data.balance;
  balanceText->setText(std::to_string(data.balance));
  coinsText->setText(std::to_string(data.coins));
  if (SoundManager::Instance) {
    SoundManager::Instance->PlayMenuAudio();
    SoundManager::Instance->SetVolume(kMenuMusicVolume);
  }
  measureInternet(engine());
}

void VehicleSelection::update() {
  const engine::Input& input = engine().input();
  // The developer's money key; the working copy and its text are left as they are.
  if (input.getKeyDown(engine::Key::K) && developerKeysOn(engine())) {
    GameData& data = progress();
    data.balance += kDeveloperMoney;
    SaveLoadManager::SaveData(data);
  }
  // The back key leaves the game from the shop, at once.
  if (input.getKey(engine::Key::Escape)) engine().application().quit();
}

// ---- browsing ---------------------------------------------------------------------------------

void VehicleSelection::hideWeaponOnShow() {
  if (activeVehicle) activeVehicle->setActive(false);
  if (activeVehileSpecs) activeVehileSpecs->setActive(false);
}

void VehicleSelection::CurrentVehicle(int id) {
  const auto index = static_cast<std::size_t>(id);
  // Looked up before anything is hidden, so an index outside the list throws while the old weapon
  // is still on show.
  engine::GameObject& display = *Players.at(index);
  hideWeaponOnShow();
  // PlayerID still names the previous weapon here; it must be overwritten only after that weapon's
  // mark has been cleared.
  showEntry(weaponSelectedImages, PlayerID, false);
  display.setActive(true);
  activeVehicle.reset(&display);
  // PlayerSpecs may be shorter than Players. A weapon without specs leaves an empty reference,
  // which hideWeaponOnShow skips next time.
  activeVehileSpecs = index < PlayerSpecs.size() ? PlayerSpecs[index] : engine::Ref<engine::GameObject>();
  if (activeVehileSpecs) activeVehileSpecs->setActive(true);
  PlayerID = id;
  price->setText(std::to_string(Prices.at(index)));
  // Ownership decides between two sets of controls: buy button and lock for a locked weapon,
  // select button for an owned one. The selected mark also needs this weapon to be the saved
  // choice.
  const bool owned = owns(id);
  show(BuyButton, !owned);
  show(LockImage, !owned);
  show(selectBtn, owned);
  if (selectedMark) selectedMark->setActive(owned && progress().selectedCar == id);
  showEntry(weaponSelectedImages, id, true);
  PlayUIButtonSound();
  // Closes the perk view in case the player came from CurrentPerk.
  DisablePerks();
}

// ---- buying and selecting a weapon ------------------------------------------------------------

void VehicleSelection::BUyButtonClick() {
  show(BuyDialouge, true);
  PlayUIButtonSound();
}

void VehicleSelection::BUyButtonNOClick() {
  show(BuyDialouge, false);
  PlayUIButtonSound();
}

void VehicleSelection::BuyPlayer() {
  const int i = PlayerID;
  const int cost = Prices.at(static_cast<std::size_t>(i));
  // A price equal to the balance is accepted: 500 against 500 leaves 0. An owned weapon also ends
  // here, so it cannot be paid for twice.
  if (owns(i) || cost > balance) {
    show(NoCashDialouge, true);  // over the buy dialog, which stays open
    PlayUIButtonSound();
    return;
  }
  GameData& data = progress();
  // The unlock and the lowered balance go into the same progress record before the one SaveData
  // call, so both are saved together. With 800 in hand and a price of 300, both balances become
  // 500.
  data.carData.at(static_cast<std::size_t>(i))->unlocked = true;
  show(BuyButton, false);
  show(LockImage, false);
  balance -= cost;
  data.balance = balance;
  SaveLoadManager::SaveData(data);
  show(BuyDialouge, false);
  balance = data.balance;
  balanceText->setText(std::to_string(balance));
  // Shows the same weapon again, now owned, which brings up the select button.
  CurrentVehicle(i);
  PlayUIButtonSound();
}

void VehicleSelection::NoCashOkButton() {
  show(NoCashDialouge, false);
  PlayUIButtonSound();
}

void VehicleSelection::SelectPlayer() {
  engine().setTimeScale(1);
  // One-based, so weapon 2 gives 3. It is set before the ownership test and thus changes for a
  // locked weapon too.
  player = PlayerID + 1;
  // For a weapon that is not owned, nothing is saved and no scene is loaded; only the click
  // sounds.
  if (owns(PlayerID)) {
    GameData& data = progress();
    data.selectedCar = PlayerID;
    SaveLoadManager::SaveData(data);
    // Called after selectedCar has been updated, because the rack is to show the new selection.
    if (carriedRack) carriedRack->showSelected();
    show(Loading, true);
    engine().loadScene("Mainmenu");
  }
  PlayUIButtonSound();
}

// ---- perks ------------------------------------------------------------------------------------

void VehicleSelection::DisablePerks() {
  show(perks.buyButton, false);
  show(perkAmount, false);
  for (const PerksAttribs& perk : perks.perkAttribs) show(perk.perkModel, false);
}

// Switches from the weapon view to the perk view. The weapon controls go off, all perk models are
// hidden and the chosen one is shown. PlayerID keeps the last weapon, so its mark can be cleared
// here; CurrentVehicle brings the weapon controls back.
void VehicleSelection::CurrentPerk(int id) {
  show(BuyButton, false);
  show(LockImage, false);
  show(selectBtn, false);
  if (selectedMark) selectedMark->setActive(false);
  show(perks.buyButton, true);
  show(perkAmount, true);
  PerkID = id;
  for (const PerksAttribs& perk : perks.perkAttribs) show(perk.perkModel, false);
  show(perks.perkAttribs.at(static_cast<std::size_t>(PerkID)).perkModel, true);
  showGrenades();
  hideWeaponOnShow();
  showEntry(weaponSelectedImages, PlayerID, false);
  showEntry(weaponSelectedImages, id + static_cast<int>(Players.size()) - 1, false);
}

void VehicleSelection::BuyGrenade() {
  GameData& data = progress();
  // Coins are tested and taken directly in the saved progress, with no working copy as for money.
  // At a price of 1, a player with 1 coin ends with 0 coins and one more grenade; with 0 coins
  // nothing changes and nothing is saved.
  if (data.coins >= kGrenadePriceInCoins) {
    data.coins -= kGrenadePriceInCoins;
    data.grenades += 1;
    coinsText->setText(std::to_string(data.coins));
    SaveLoadManager::SaveData(data);
  }
  showGrenades();
}

// The text is looked up on each call, and a counter object without one throws.
void VehicleSelection::showGrenades() { firstTextOf(*perkAmount).setText(std::to_string(progress().grenades)); }

// ---- leaving ----------------------------------------------------------------------------------

void VehicleSelection::back() {
  show(Loading, true);
  PlayUIButtonSound();
  // The loading screen is already up while the routine runs: 2 seconds, the ad request, then 0.5
  // seconds before the scene changes.
  startRoutine("loadscene2", loadscene2());
}

engine::Routine VehicleSelection::loadscene2() {
  // The callback captures this component, so the shop must still exist when the waits are over.
  return waitAroundAd(engine(), kBackWaitBeforeAd, kBackWaitAfterAd, [this] { engine().loadScene("Mainmenu"); });
}

void VehicleSelection::PlayUIButtonSound() { playClick(*this, buttonSound); }

void VehicleSelection::reflect(engine::TypeBuilder<VehicleSelection>& t) {
  t.field("Loading", &VehicleSelection::Loading)
      .field("PlayerID", &VehicleSelection::PlayerID, engine::FieldUse::Both)
      .field("balanceText", &VehicleSelection::balanceText)
      .field("coinsText", &VehicleSelection::coinsText)
      .field("perkAmount", &VehicleSelection::perkAmount)
      .field("Players", &VehicleSelection::Players)
      .field("Prices", &VehicleSelection::Prices)
      .field("price", &VehicleSelection::price)
      .field("weaponSelectedImages", &VehicleSelection::weaponSelectedImages)
      .field("PlayerSpecs", &VehicleSelection::PlayerSpecs)
      .field("perks", &VehicleSelection::perks)
      .field("buttonSound", &VehicleSelection::buttonSound)
      .field("BuyDialouge", &VehicleSelection::BuyDialouge)
      .field("NoCashDialouge", &VehicleSelection::NoCashDialouge)
      .field("BuyButton", &VehicleSelection::BuyButton)
      .field("LockImage", &VehicleSelection::LockImage)
      .field("selectBtn", &VehicleSelection::selectBtn)
      .field("selectedMark", &VehicleSelection::selectedMark)
      .field("carriedRack", &VehicleSelection::carriedRack);
  t.state("PerkID", &VehicleSelection::PerkID)
      .state("balance", &VehicleSelection::balance)
      .state("activeVehicle", &VehicleSelection::activeVehicle)
      .state("player", &VehicleSelection::player)
      .state("weaponNames", &VehicleSelection::weaponNames)
      .state("activeVehileSpecs", &VehicleSelection::activeVehileSpecs);
  t.op("CurrentVehicle", &VehicleSelection::CurrentVehicle);
  t.op("BUyButtonClick", &VehicleSelection::BUyButtonClick);
  t.op("BUyButtonNOClick", &VehicleSelection::BUyButtonNOClick);
  t.op("BuyPlayer", &VehicleSelection::BuyPlayer);
  t.op("NoCashOkButton", &VehicleSelection::NoCashOkButton);
  t.op("SelectPlayer", &VehicleSelection::SelectPlayer);
  t.op("CurrentPerk", &VehicleSelection::CurrentPerk);
  t.op("BuyGrenade", &VehicleSelection::BuyGrenade);
  t.op("DisablePerks", &VehicleSelection::DisablePerks);
  t.op("back", &VehicleSelection::back);
  t.op("PlayUIButtonSound", &VehicleSelection::PlayUIButtonSound);
}

TORVANE_DEFINE_TYPE(VehicleSelection)

}  // namespace torvane
