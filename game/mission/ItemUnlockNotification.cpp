/*
 * Two paths lead to the same delayed reveal of the reward box: a qualifying level number, or a
 * search of the shop prices for a weapon the balance covers. Only the search leaves a weapon index
 * behind, which the buy handler passes to the shop's selection before changing scene. Once the box
 * is up, its buttons drive the rest in order: open, then claim, which puts the box and its canvas
 * away again.
 */
#include "mission/ItemUnlockNotification.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mission/RewardBox.h"
#include "mission/SceneChain.h"

namespace torvane {

namespace {

// An empty entry counts as not owned, so the price search can still offer that weapon.
bool owns(const GameData& data, std::size_t weapon) {
  const auto& car = data.carData.at(weapon);
  return car && car->unlocked;
}

}  // namespace

void ItemUnlockNotification::GiveReward() {
  // Levels 1, 3 and 6 schedule the box; 2, 4 and 5 leave the screen as it is.
  if (qualifiesForReward(LevelSelection::instance().CurrentLevel)) invoke(&ItemUnlockNotification::ShowWeaponAvailablePanel, kShowDelay);
}

void ItemUnlockNotification::ShowWeaponAvailablePanel() {
  rewardBoxPrefab->setActive(true);
  itemRewardCanvas->setActive(true);
}

void ItemUnlockNotification::EnableBottomPanel() { bottomPanel->setActive(true); }

void ItemUnlockNotification::OpenRewardBox() {
  // The button goes first, so it takes no second click once the reward has started.
  openButton->setActive(false);
  rewardBoxInstance->ExecuteReward(0);
}

void ItemUnlockNotification::ClaimReward() {
  rewardBoxPrefab->setActive(false);
  itemRewardCanvas->setActive(false);
}

void ItemUnlockNotification::OnBuyWeapon() {
  weaponAvailablePanel->setActive(false);
  // The index must be handed over before the reset below, or the shop would receive 0.
  MainMenuu::Instance().weaponSelection.unlockWeaponID = unlockWeaponID;  // the shop opens on it when it is 1 or more
  unlockWeaponID = 0;
  engine().loadScene("VehicleSelection");
}

void ItemUnlockNotification::OnDontBuyWeapon() { weaponAvailablePanel->setActive(false); }

void ItemUnlockNotification::PlayUIButtonSound() { sibling<engine::AudioSource>(*this).PlayOneShot(buttonSound, 1); }

void ItemUnlockNotification::CheckForAvailableWeapon() {
  if (!SingltonClass::Instance()) return;
  const GameData& data = progress();
  const int money = data.balance;
  auto& weapons = MainMenuu::Instance().weaponSelection;
  const std::vector<int>& prices = weapons.GetPrices();
  weapons.GetWeaponsNames();  // the names are fetched for a panel text that shows none
  // The index runs through prices and owned weapons alike, and the walk ends at the first price
  // above the balance. With prices 0, 500, 900, 700 and a balance of 800, entries 0 and 1 are
  // looked at and entry 3 is not reached.
  for (std::size_t i = 0; i < prices.size() && money >= prices[i]; ++i) {
    if (owns(data, i)) continue;
    invoke(&ItemUnlockNotification::ShowWeaponAvailablePanel, kShowDelay);
    unlockWeaponID = static_cast<int>(i);
    return;
  }
}

void ItemUnlockNotification::reflect(engine::TypeBuilder<ItemUnlockNotification>& t) {
  t.field("weaponAvailablePanel", &ItemUnlockNotification::weaponAvailablePanel);
  t.field("weaponSprites", &ItemUnlockNotification::weaponSprites);
  t.field("weaponImage", &ItemUnlockNotification::weaponImage);
  t.field("weaponText", &ItemUnlockNotification::weaponText);
  t.field("buttonSound", &ItemUnlockNotification::buttonSound);
  t.field("bottomPanel", &ItemUnlockNotification::bottomPanel);
  t.field("openButton", &ItemUnlockNotification::openButton);
  t.field("itemRewardCanvas", &ItemUnlockNotification::itemRewardCanvas);
  t.field("rewardBoxInstance", &ItemUnlockNotification::rewardBoxInstance);
  t.field("rewardBoxPrefab", &ItemUnlockNotification::rewardBoxPrefab);
  t.op("GiveReward", &ItemUnlockNotification::GiveReward);
  t.op("ShowWeaponAvailablePanel", &ItemUnlockNotification::ShowWeaponAvailablePanel);
  t.op("EnableBottomPanel", &ItemUnlockNotification::EnableBottomPanel);
  t.op("OpenRewardBox", &ItemUnlockNotification::OpenRewardBox);
  t.op("ClaimReward", &ItemUnlockNotification::ClaimReward);
  t.op("OnBuyWeapon", &ItemUnlockNotification::OnBuyWeapon);
  t.op("OnDontBuyWeapon", &ItemUnlockNotification::OnDontBuyWeapon);
  t.op("PlayUIButtonSound", &ItemUnlockNotification::PlayUIButtonSound);
  t.op("CheckForAvailableWeapon", &ItemUnlockNotification::CheckForAvailableWeapon);
}

TORVANE_DEFINE_TYPE(ItemUnlockNotification)

}  // namespace torvane
