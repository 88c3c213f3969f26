// Weapon pickups in the mission scene with the game's real player: topping up versus handing a
// weapon over versus making room in a full inventory, pickups that stay, dropped weapons that run
// out, the use button hidden whatever way a pickup goes, and what stuck to a pickup let go.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "mission/MissionTestScene.h"
#include "props/WeaponPickup.h"
#include "shooter/BulletDecal.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCDamage.h"
#include "shooter/ObjectPool.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/Projectile.h"
#include "shooter/WeaponBehaviour.h"

using namespace missiontest;
using shooter::PlayerWeapons;
using shooter::WeaponBehaviour;
using torvane::WeaponPickup;

namespace {

// Inventory slots of the game's player.
constexpr int kKnife = 1, kPistol = 2, kRifle = 3, kShotgun = 4, kSniper = 5, kBow = 6, kGrenades = 7, kSmg = 8;

// Puts pickups made from the game's templates before the real player of a loaded mission scene,
// uses or ends them, and reads the outcome from the weapons, the sounds, the use button and the
// pickup itself. The scene is loaded anew for each test, but the table tests run all their cases
// in one scene, so they set or clear what an earlier case left. Some effects show at once after
// PickUpItem, while drawing the new weapon and the object's actual end need frames to run.
struct Pickups : ::testing::Test {
  void SetUp() override {
    s.load();  // test mode: slots 2 to 6 carried, the pistol drawn
    s.startAndRun(3.1);
  }
  engine::Engine& e() { return s.engine(); }
  PlayerWeapons& inventory() { return *s.object("Player").getComponentInChildren<PlayerWeapons>(); }
  WeaponBehaviour& weapon(int slot) { return *inventory().weaponAt(slot); }

  // A pickup of the game's template lying out of the player's reach, after its first frame.
  WeaponPickup& lying(const std::string& templ, engine::Vec3 at = {0, 0, 40}) {
    engine::GameObject* o = e().instantiate(*e().findTemplate(templ), at, engine::Quat(1, 0, 0, 0));
    // The pickup looks up its weapon and stops colliding with the player on its first frame, so
    // without this frame weaponObj would not be set yet.
    s.frames(1);
    return *o->getComponent<WeaponPickup>();
  }
  // Reads the mark set by destroy, so the pickup must still exist: ask before the next frame runs.
  // Tests that look later hold a Ref, which turns empty once the object has gone.
  bool gone(const WeaponPickup& p) { return p.gameObject().isDestroyPending(); }
  int carried() {
    int n = 0;
    for (int slot : inventory().carriedSlots()) n += weapon(slot).addsToTotalWeaps ? 1 : 0;
    return n;
  }
  // Objects made from a weapon's pickup template (a weapon the player dropped).
  int inLevel(const std::string& name) {
    int n = 0;
    for (engine::GameObject* o : e().objects()) n += o->name() == name && !o->isDestroyPending() ? 1 : 0;
    return n;
  }
  bool soundPlayed(const std::string& clipPath) {
    // Finds a sound while its one-shot object is still in the level. Ask soon after the event, and
    // let older sounds end first, or they are counted too.
    for (auto* source : e().findObjectsOfType<engine::AudioSource>())
      if (source->gameObject().name() == "One shot audio" && source->clip && source->clip->path() == clipPath) return true;
    return false;
  }
  void useButtonShown() { s.object("TouchControls/Controls/Use").setActive(true); }
  bool useButtonUp() { return s.shown("TouchControls/Controls/Use"); }

  MissionScene s;
};

}  // namespace

TEST_F(Pickups, OnTheFirstFrameAPickupFindsItsWeaponAndThePlayerWalksThroughIt) {
  WeaponPickup& p = lying("props/RiflePickup");
  EXPECT_EQ(p.weaponObj.get(), &weapon(kRifle).gameObject());
  EXPECT_EQ(p.myTransform.get(), &p.transform());
  // The pickup's box stays in place as a collider; ignoring this one pair is what lets the player
  // through.
  EXPECT_TRUE(engine::Physics::getIgnoreCollision(e(), *p.getComponent<engine::BoxCollider>(), *inventory().playerCollider()));
}

// A carried weapon: one clip more up to the maximum, or nothing at all (full, melee, or a pickup
// that stays), in which case the pickup stays and says so.
TEST_F(Pickups, ACarriedWeaponIsToppedUpByOneClipOrTakesNothing) {
  struct Case {
    const char* what;
    int slot;
    int ammo;
    bool removeOnUse;
    int ammoAfter;
    bool taken;
  };
  // With a clip of 30 and a maximum of 120, 40 rounds become 70, and 110 become 120 rather than
  // 140.
  const Case cases[] = {
      {"one clip more", kRifle, 40, true, 70, true},
      {"never beyond the maximum", kRifle, 110, true, 120, true},
      {"already full", kRifle, 120, true, 120, false},
      {"a pickup that stays never tops up", kRifle, 40, false, 40, false},
      {"a melee weapon is never topped up", kKnife, 0, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBehaviour& w = weapon(c.slot);
    w.ammo = c.ammo;
    // Fixed here so that the table's numbers hold whatever the rifle's own settings are.
    if (c.slot == kRifle) w.maxAmmo = 120, w.bulletsPerClip = 30;
    WeaponPickup& p = lying("props/RiflePickup");
    p.weaponNumber = w.weaponNumber;
    // The template's pickup has already found the rifle. For the knife's case both the number and
    // the object found must be replaced, or the rifle would be topped up instead.
    p.weaponObj = &w.gameObject();
    p.removeOnUse = c.removeOnUse;
    const engine::Ref<WeaponPickup> ref(&p);
    p.PickUpItem();
    EXPECT_EQ(w.ammo, c.ammoAfter);
    EXPECT_EQ(gone(p), c.taken);
    EXPECT_EQ(soundPlayed("audio/weapons/empty.wav"), !c.taken);
    EXPECT_EQ(soundPlayed("audio/world/pickup.wav"), c.taken);
    s.frames(1);
    // A refused pickup is still lying there and is cleared away before the next case. One that was
    // taken has gone with the frame above, hence the check of the Ref.
    if (ref) e().destroy(ref->gameObject());
    s.seconds(2);  // the one-shot sounds end
  }
}

TEST_F(Pickups, TheRefillOfTheExampleEndsAtTheMaximum) {
  WeaponBehaviour& w = weapon(kRifle);
  // A whole clip would give 25 + 10 = 35, so the maximum of 30 cuts the refill to 5.
  w.ammo = 25, w.maxAmmo = 30, w.bulletsPerClip = 10;
  lying("props/RiflePickup").PickUpItem();
  EXPECT_EQ(w.ammo, 30);
}

TEST_F(Pickups, AWeaponNotCarriedIsHandedOverAndTakenInHand) {
  ASSERT_FALSE(weapon(kSmg).haveWeapon);
  WeaponPickup& p = lying("props/SmgPickup");
  p.PickUpItem();
  EXPECT_TRUE(weapon(kSmg).haveWeapon);
  EXPECT_FALSE(weapon(kSmg).dropWillDupe);
  // Slots 2 to 6 make five counted weapons, and the new one is the sixth.
  EXPECT_EQ(inventory().totalWeapons, 6);
  EXPECT_TRUE(gone(p));
  // The weapon is owned at once, but drawing it takes time, so the weapon in hand is checked after
  // a second.
  s.seconds(1);
  EXPECT_EQ(inventory().currentWeapon, kSmg);
}

TEST_F(Pickups, APickupThatStaysHandsItsWeaponOverAndStays) {
  WeaponPickup& p = lying("props/SmgPickup");
  p.removeOnUse = false;
  p.PickUpItem();
  EXPECT_TRUE(soundPlayed("audio/world/pickup.wav"));
  s.seconds(1);
  EXPECT_TRUE(weapon(kSmg).haveWeapon);
  EXPECT_TRUE(weapon(kSmg).dropWillDupe);  // dropping it would leave a second copy
  EXPECT_EQ(inventory().currentWeapon, kSmg);
  EXPECT_FALSE(gone(p));
}

// A full inventory: what makes room depends on the weapon in hand and on whether either side
// would leave a second copy in the level.
TEST_F(Pickups, AFullInventoryMakesRoomForTheNewWeapon) {
  struct Case {
    const char* what;
    int inHand;
    std::vector<int> carriedShop;  // the shop weapons carried (all count toward the maximum)
    bool pickupStays;
    bool inHandWouldDupe;
    int goes;          // the slot that leaves the inventory
    bool leftInLevel;  // ...as a pickup of its own
  };
  // The search for a weapon to give up starts above the one in hand. From the knife in slot 1 it
  // reaches the pistol in slot 2. From the grenades in slot 7 it finds none in slot 8, wraps round
  // to 0 and again ends at the pistol.
  const Case cases[] = {
      {"the droppable weapon in hand is dropped", kPistol, {kPistol, kRifle, kShotgun, kSniper, kBow}, false, false, kPistol, true},
      {"from a pickup that stays it is only put away", kPistol, {kPistol, kRifle, kShotgun, kSniper, kBow}, true, false, kPistol, false},
      {"one that would leave a second copy is only put away", kShotgun, {kPistol, kRifle, kShotgun, kSniper, kBow}, false, true, kShotgun, false},
      {"the next droppable above a weapon that cannot be dropped", kKnife, {kPistol, kRifle, kShotgun, kSniper, kBow}, false, false, kPistol, true},
      {"the search wraps round to slot 0", kGrenades, {kPistol}, false, false, kPistol, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerWeapons& inv = inventory();
    // Clears marks from earlier cases, such as the one a staying pickup leaves on the weapon it
    // handed over.
    for (int slot = 0; slot < inv.slotCount(); ++slot) weapon(slot).dropWillDupe = false;
    inv.GiveWeapons(c.carriedShop);
    // The maximum equals the number carried, five or one, so one more counted weapon cannot fit
    // without another leaving.
    inv.maxWeapons = static_cast<int>(c.carriedShop.size());
    inv.DrawWeapon(c.inHand);
    weapon(c.inHand).dropWillDupe = c.inHandWouldDupe;
    const std::string droppedName = c.goes == kPistol ? "PistolPickup" : "ShotgunPickup";
    // Pistols dropped in earlier cases still lie in the level, so the change in the count is
    // compared, not the count.
    const int before = inLevel(droppedName);
    WeaponPickup& p = lying("props/SmgPickup");
    const engine::Ref<WeaponPickup> ref(&p);
    p.removeOnUse = !c.pickupStays;
    p.PickUpItem();
    s.seconds(1);
    if (ref) e().destroy(ref->gameObject());
    EXPECT_FALSE(weapon(c.goes).haveWeapon);
    // The mark must go with the weapon, also in the case that set it on purpose.
    EXPECT_FALSE(weapon(c.goes).dropWillDupe);
    EXPECT_EQ(inLevel(droppedName) - before, c.leftInLevel ? 1 : 0);
    EXPECT_TRUE(weapon(kSmg).haveWeapon);
    EXPECT_EQ(inv.currentWeapon, kSmg);
    // One counted weapon left and one came, so the total is back at the maximum.
    EXPECT_EQ(inv.totalWeapons, inv.maxWeapons);
  }
}

TEST_F(Pickups, WithNothingDroppableTheLastChoiceStandsAndTheWeaponIsAddedAnyway) {
  PlayerWeapons& inv = inventory();
  inv.GiveWeapons({kPistol});
  inv.maxWeapons = 1;
  weapon(kPistol).droppable = false;
  // The knife in hand cannot be dropped and the pistol has just been made undroppable, so the
  // search finds nothing.
  inv.DrawWeapon(kKnife);
  WeaponPickup& p = lying("props/SmgPickup");
  // Set beforehand to show that a search without a result leaves the earlier choice as it was.
  p.weaponToDrop = kPistol;
  p.PickUpItem();
  EXPECT_EQ(p.weaponToDrop, kPistol);
  EXPECT_TRUE(weapon(kPistol).haveWeapon);
  EXPECT_TRUE(weapon(kSmg).haveWeapon);
  // One more than maxWeapons: the limit does not block the pickup when no room can be made.
  EXPECT_EQ(inv.totalWeapons, 2);
}

TEST_F(Pickups, AWeaponThatDoesNotCountIsAddedToAFullInventory) {
  PlayerWeapons& inv = inventory();
  // Makes the inventory exactly full, so a counted weapon would push another out.
  inv.maxWeapons = inv.totalWeapons;
  weapon(kGrenades).haveWeapon = false;
  WeaponPickup& p = lying("props/SmgPickup");
  p.weaponNumber = weapon(kGrenades).weaponNumber;
  p.weaponObj = &weapon(kGrenades).gameObject();
  p.PickUpItem();
  EXPECT_TRUE(weapon(kGrenades).haveWeapon);
  for (int slot : {kPistol, kRifle, kShotgun, kSniper, kBow}) EXPECT_TRUE(weapon(slot).haveWeapon) << slot;
}

// The framework's use request, end to end: the player looks at the pickup within reach and uses it.
TEST_F(Pickups, ThePlayerUsingAPickupTakesIt) {
  engine::Transform& eye = s.object("Player/CameraRig/Main Camera").transform();
  // Placed along the line of sight, 1.5 m ahead, because the player uses what the camera looks at.
  WeaponPickup& p = lying("props/SmgPickup", eye.position() + eye.forward() * 1.5f - engine::Vec3(0, 0.04f, 0));
  p.getComponent<engine::Rigidbody>()->isKinematic = true;  // held in front of the eyes
  const engine::Ref<WeaponPickup> ref(&p);
  s.frames(2);
  EXPECT_TRUE(useButtonUp());
  e().input().queueKey(engine::Key::E, true);
  // The key has to be down for a frame to be noticed. The frames after its release let the
  // pickup's removal finish before the Ref is read.
  s.frames(1);
  e().input().queueKey(engine::Key::E, false);
  s.frames(2);
  EXPECT_TRUE(weapon(kSmg).haveWeapon);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(useButtonUp());
}

TEST_F(Pickups, AWeaponDroppedByAnEnemyRunsOutAfterItsWait) {
  engine::GameObject* soldier = e().instantiate(*e().findTemplate("shooter/Soldier"), {0, 0, 40}, engine::Quat(1, 0, 0, 0));
  auto* npc = soldier->getComponent<shooter::NPCDamage>();
  npc->droppedWeapon = e().findTemplate("props/RiflePickup");
  npc->droppedWeaponSeconds = 5;
  s.frames(2);
  npc->Die(false);
  WeaponPickup* dropped = e().findObjectOfType<WeaponPickup>();
  ASSERT_NE(dropped, nullptr);
  const engine::Ref<WeaponPickup> p(dropped);
  // The wait is counted from the moment of death. With 5 seconds set, the weapon is still there
  // after 4.9 and gone after 5.1.
  EXPECT_FLOAT_EQ(p->startTime, static_cast<float>(e().time()));
  s.seconds(4.9);
  EXPECT_TRUE(p);
  s.seconds(0.2);
  EXPECT_FALSE(p);
}

TEST_F(Pickups, TheWaitOfADroppedWeaponRunsOnGameTime) {
  const engine::Ref<WeaponPickup> p(&lying("props/RiflePickup"));
  p->expireAfter(2);
  e().setTimeScale(0);
  // Five seconds pass with game time standing still, more than the wait of 2, and none of it may
  // count.
  s.seconds(5);
  EXPECT_TRUE(p);
  e().setTimeScale(1);
  s.seconds(2.1);
  EXPECT_FALSE(p);
}

// However a pickup goes, the mission controller hides the use button.
TEST_F(Pickups, TheUseButtonIsHiddenWhateverWayAPickupGoes) {
  struct Case {
    const char* what;
    // A plain function pointer takes lambdas without captures, so the fixture is handed in as an
    // argument.
    void (*end)(Pickups&, WeaponPickup&);
  };
  const Case cases[] = {
      {"taken", [](Pickups&, WeaponPickup& p) { p.PickUpItem(); }},
      {"run out", [](Pickups& t, WeaponPickup& p) { p.expireAfter(1); t.s.seconds(1.2); }},
      {"destroyed by the level", [](Pickups& t, WeaponPickup& p) { t.e().destroy(p.gameObject()); }},
      {"gone with its group", [](Pickups& t, WeaponPickup& p) {
         engine::GameObject& group = t.e().createObject("Group");
         p.transform().setParent(&group.transform());
         t.e().destroy(group);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponPickup& p = lying("props/SmgPickup");
    // The first case hands this weapon over. Taking it away again keeps each case starting from a
    // player who lacks it.
    weapon(kSmg).haveWeapon = false;
    // Shown by force, so that finding it hidden afterwards proves the pickup's going hid it.
    useButtonShown();
    c.end(*this, p);
    s.frames(1);
    EXPECT_FALSE(useButtonUp());
  }
}

TEST_F(Pickups, AScenesUnloadWithPickupsInItIsClean) {
  lying("props/SmgPickup");
  lying("props/RiflePickup");
  // Both pickups are still lying there, so their own clearing up runs while the scene around them
  // is being taken down, and must log no error.
  EXPECT_TRUE(e().loadSceneNow("MainMenu"));
  s.frames(1);
  EXPECT_EQ(s.errors(), "");
}

TEST_F(Pickups, WhatStuckToAPickupIsLetGoWhenItGoes) {
  auto* pool = e().createObject("ObjectPool").addComponent<shooter::ObjectPool>();
  pool->pooledTemplate = e().findTemplate("shooter/BulletHole");
  WeaponPickup& p = lying("props/RiflePickup");
  engine::GameObject* hole = pool->acquire();
  ASSERT_NE(hole, nullptr);
  hole->transform().setParent(&p.transform());
  engine::GameObject* arrow = e().instantiate(*e().findTemplate("shooter/Arrow"), p.transform().position(), engine::Quat(1, 0, 0, 0));
  arrow->transform().setParent(&p.transform());
  // This line and the next put the arrow by hand into the state of one that is stuck: not moved by
  // physics and not solid.
  arrow->getComponent<engine::Rigidbody>()->isKinematic = true;
  arrow->getComponent<engine::BoxCollider>()->setTrigger(true);
  // Whatever is still a child of the pickup would be destroyed with it, so the hole and the arrow
  // must be let go within this call, before a frame runs.
  p.PickUpItem();
  // The hole goes back to its pool, switched off for reuse, whereas the arrow below becomes a
  // loose, solid object that falls and can be picked up.
  EXPECT_EQ(hole->transform().parent(), &pool->transform());
  EXPECT_FALSE(hole->activeSelf());
  EXPECT_EQ(arrow->transform().parent(), nullptr);
  EXPECT_FALSE(arrow->getComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_FALSE(arrow->getComponent<engine::BoxCollider>()->isTrigger);
  EXPECT_EQ(arrow->tag(), "Usable");
  EXPECT_TRUE(arrow->getComponent<shooter::Projectile>()->falling);
}

TEST_F(Pickups, APickupWhoseNumberMatchesNoWeaponIsAnErrorWhenUsed) {
  WeaponPickup& p = lying("props/SmgPickup");
  p.weaponNumber = 42;
  // The first frame had already found the template's weapon. Without this reset the pickup would
  // still hold it despite the new number.
  p.weaponObj.reset();
  EXPECT_THROW(p.PickUpItem(), engine::NullReference);
  // The error must come before the pickup is used up, so a failed use leaves it in the level.
  EXPECT_FALSE(gone(p));
}

// A scavenger's level: whatever the loadout, the player goes in with the knife and a pistol only.
TEST(StartingWeapons, ThePlayerStartsWithExactlyTheLevelsKit) {
  Json scene = fixtureScene();
  // The component is added to the scene's data before the scene is built from it, so it is there
  // when the level starts.
  objectIn(scene, "level1")["components"].push_back(
      {{"type", "StartingWeapons"}, {"fields", {{"weaponNumbers", {1, 2}}, {"drawnWeapon", 2}, {"reserveAmmo", 36}}}});
  MissionScene s(scene);
  s.load();  // test mode: every shop weapon owned
  s.frames(2);
  auto& inventory = *s.object("Player").getComponentInChildren<PlayerWeapons>();
  EXPECT_EQ(inventory.carriedSlots(), (std::vector<int>{kKnife, kPistol}));
  EXPECT_EQ(inventory.currentWeapon, kPistol);
  // Two slots are carried but the total is 1, as the knife does not count toward the maximum.
  EXPECT_EQ(inventory.totalWeapons, 1);
  EXPECT_EQ(inventory.weaponAt(kPistol)->ammo, 36);
  EXPECT_TRUE(inventory.weaponAt(kPistol)->gameObject().activeSelf());
  EXPECT_FALSE(inventory.weaponAt(kRifle)->gameObject().activeSelf());
}
