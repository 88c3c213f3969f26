// The weapon inventory as the game arms the player (shop weapons in their slots, the weapon in
// hand, reserve rounds), what each fire action reports, dropping and switching.
#include "ShooterWorld.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using namespace shootertest;
using shooter::PlayerWeapons;
using shooter::WeaponBehaviour;

namespace {

// The game's table: shop weapon i lives in slot kShopSlots[i]; a selection outside 0..4 draws slot 0.
std::vector<int> slotsFor(const std::vector<int>& owned) {
  // The table is not a plain offset: shop weapons 0 to 4 map to slots 2 to 6, but 5 maps to slot
  // 8, leaving out 7.
  static const int kShopSlots[] = {2, 3, 4, 5, 6, 8};
  std::vector<int> slots;
  for (int i : owned)
    if (i >= 0 && i < 6) slots.push_back(kShopSlots[i]);
  return slots;
}
// Adding 2 agrees with the table because its first five entries run from 2 to 6: selection 2 draws
// slot 4, while 7 falls back to slot 0.
int drawnFor(int selected) { return selected >= 0 && selected < 5 ? selected + 2 : 0; }

// The first two fields are shop indexes, the last two inventory slots; mixing them up shifts the
// expected weapon by two or more.
struct Armed {
  std::vector<int> owned;
  int selected;
  std::vector<int> shopSlotsCarried;
  int drawn;
};

class ArmingThePlayer : public ::testing::TestWithParam<Armed> {};

TEST_P(ArmingThePlayer, CarriesExactlyTheShopSlotsAndHoldsTheDrawnOneWithItsReserve) {
  const Armed& c = GetParam();
  ShooterWorld w;
  w.floor();
  auto* inventory = w.spawn("shooter/Player", {0, 0, 0}).getComponentInChildren<PlayerWeapons>(true);
  const int drawn = drawnFor(c.selected);
  inventory->GiveWeapons(slotsFor(c.owned));
  inventory->DrawWeapon(drawn);
  inventory->EnableWeapon(drawn);
  // The reserve is set once the drawn weapon is in hand, and the check below reads it from that
  // weapon.
  inventory->SetReserveAmmo(999);
  w.run(0.5);  // the inventory's own start must not undo the game's choice

  // The inventory may carry slots that do not count as shop weapons, so the list is filtered by
  // the same flag that the expected total relies on.
  std::vector<int> shopCarried;
  for (int slot : inventory->carriedSlots())
    if (inventory->weaponAt(slot)->addsToTotalWeaps) shopCarried.push_back(slot);
  EXPECT_EQ(shopCarried, c.shopSlotsCarried);
  EXPECT_EQ(inventory->totalWeapons, static_cast<int>(c.shopSlotsCarried.size()));
  ASSERT_EQ(inventory->currentWeapon, c.drawn);
  EXPECT_EQ(inventory->currentWeaponBehaviour()->ammo, 999);
  // Walks all slots, not just the carried ones: the drawn weapon's object must be active and every
  // other one inactive.
  for (int slot = 0; slot < inventory->slotCount(); ++slot)
    EXPECT_EQ(inventory->weaponAt(slot)->gameObject().activeSelf(), slot == c.drawn) << "slot " << slot;
  EXPECT_EQ(w.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    ShopTable, ArmingThePlayer,
    ::testing::Values(Armed{{0, 2, 4}, 2, {2, 4, 6}, 4},             // the owned list keeps its order
                      Armed{{0, 2, 4}, 7, {2, 4, 6}, 0},             // a selection out of range draws slot 0
                      Armed{{0, 1, 2, 3, 4}, 0, {2, 3, 4, 5, 6}, 2},  // everything owned
                      Armed{{1, 5, 9}, 1, {3, 8}, 3}));               // 5 maps to slot 8, 9 is skipped

// Gives and draws nothing, so the caller gets the weapon the player starts with. The reference
// points into the world passed in and must not outlive it.
WeaponBehaviour& pistolOf(ShooterWorld& w) {
  auto* inventory = w.spawn("shooter/Player", {0, 0, 0}).getComponentInChildren<PlayerWeapons>(true);
  return *inventory->currentWeaponBehaviour();
}

struct Pull {
  const char* what;
  int clip, reserve;
  bool fires;
  // What is reported at the pull itself, before a reload has taken its rounds. The last-round row
  // therefore reports 5 although its reserve ends at 0.
  int reportedReserve;
  int clipAfterReload, reserveAfterReload;
};

class FireActions : public ::testing::TestWithParam<Pull> {};

TEST_P(FireActions, EndByReportingTheReserve) {
  const Pull& c = GetParam();
  ShooterWorld w;
  w.floor();
  WeaponBehaviour& pistol = pistolOf(w);
  ASSERT_EQ(pistol.weaponNumber, 2);
  pistol.bulletsLeft = c.clip;
  pistol.ammo = c.reserve;
  EXPECT_EQ(pistol.PullTrigger(), c.fires);
  // Comparing the whole list also demands exactly one report per pull, and no frame has run yet,
  // so it must come from the pull itself.
  EXPECT_EQ(w.heard().reserves, std::vector<int>{c.reportedReserve});
  // Waits a little past the reload time in every row; where no reload starts, the counts must
  // simply stay as the pull left them.
  w.run(pistol.reloadSeconds + 0.1);
  EXPECT_EQ(pistol.bulletsLeft, c.clipAfterReload);
  EXPECT_EQ(pistol.ammo, c.reserveAfterReload);
}

// A reload moves as many rounds as the clip and the reserve allow: the empty clip takes 12 of 48
// and leaves 36, while the last-round row gets just the 5 that remain.
INSTANTIATE_TEST_SUITE_P(
    Clips, FireActions,
    ::testing::Values(Pull{"a shot", 12, 48, true, 48, 11, 48},
                      Pull{"the last round, then a reload", 1, 5, true, 5, 5, 0},
                      Pull{"an empty clip turns into a reload", 0, 48, false, 48, 12, 36},
                      Pull{"nothing left: a dry click", 0, 0, false, 0, 0, 0}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names may hold only letters, digits and underscores, so "a shot" becomes "a_shot".
      // The cast to unsigned char is needed because isalnum is undefined for negative values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(Inventory, DroppingLeavesAPickupAndSelectingTakesTheDrawTime) {
  ShooterWorld w;
  w.floor();
  auto* inventory = w.spawn("shooter/Player", {0, 0, 0}).getComponentInChildren<PlayerWeapons>(true);
  // Weapon 3 is put in hand first, so dropping it also forces the inventory to pick another weapon
  // that is still carried.
  inventory->DrawWeapon(3);
  EXPECT_FALSE(inventory->DropWeapon(1)) << "the knife cannot be dropped";
  ASSERT_TRUE(inventory->DropWeapon(3));
  EXPECT_FALSE(inventory->weaponAt(3)->haveWeapon);
  EXPECT_NE(inventory->currentWeapon, 3);
  EXPECT_TRUE(inventory->weaponAt(inventory->currentWeapon)->haveWeapon);
  EXPECT_NE(w.engine().find("RiflePickup"), nullptr) << "no pickup was left";
  EXPECT_FALSE(inventory->DropWeapon(3)) << "a weapon not carried cannot be dropped again";

  inventory->StartSelectWeapon(5);
  // The switch is under way from the call itself, before any frame, while the weapon in hand
  // changes later, within the draw time.
  EXPECT_TRUE(inventory->switching);
  w.frame();
  EXPECT_NE(inventory->currentWeapon, 5) << "the weapon in hand is lowered first";
  w.run(inventory->weaponAt(5)->drawSeconds + 0.1);
  EXPECT_FALSE(inventory->switching);
  EXPECT_EQ(inventory->currentWeapon, 5);
  EXPECT_TRUE(inventory->weaponAt(5)->gameObject().activeSelf());
}

}  // namespace
