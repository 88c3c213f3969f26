// The player: health with its low level and recovery, invulnerability and death, health items on
// touch, usable items and the use button, the look limits and auto-fire.
#include "ShooterWorld.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/NPCBrain.h"
#include "shooter/PlayerMovement.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using namespace shootertest;
using engine::Vec3;

namespace {

// Puts one player on a floor and works on it through damage, healing, touch, keys, mouse and look,
// then checks the hook record and the player's own state. SetUp runs a frame so that the player
// has started before a test touches it. Direct calls such as ApplyDamage and HealPlayer show their
// effect at once, whereas input, item offers and auto-fire need frames to run in between.
// LookLimits reuses the same fixture with parameters.
class PlayerBody : public ::testing::Test {
 protected:
  void SetUp() override {
    world.floor();
    player = world.spawn("shooter/Player", {0, 0, 0}).getComponent<shooter::FPSPlayer>();
    world.frame();
  }
  ShooterWorld world;
  shooter::FPSPlayer* player = nullptr;
};

// Hit points go 100, 30, 25, 20, 24, 34, 100, 20. The warning belongs to the crossing and not to
// the level: 25 sets it off, 20 and 24 stay silent, 34 announces the recovery, and only then can
// the fall to 20 warn again.
TEST_F(PlayerBody, WarnsOnceAtLowHealthAndOnceOnRecovery) {
  const HookRecord& heard = world.heard();
  player->ApplyDamage(70);
  EXPECT_EQ(heard.lowHealth, 0);
  player->ApplyDamage(5);  // 25: the low level itself
  EXPECT_EQ(heard.lowHealth, 1);
  player->ApplyDamage(5);
  EXPECT_EQ(heard.lowHealth, 1);
  player->HealPlayer(4);  // 24, still low
  EXPECT_EQ(heard.recovered, 0);
  player->HealPlayer(10);
  EXPECT_EQ(heard.recovered, 1);
  player->HealPlayer(100);
  EXPECT_FLOAT_EQ(player->hitPoints, player->maxHitPoints);
  EXPECT_EQ(heard.recovered, 1);
  player->ApplyDamage(80);
  EXPECT_EQ(heard.lowHealth, 2) << "a second fall to low health warns again";
  EXPECT_TRUE(heard.hitDirections.empty()) << "damage without an attacker has no direction";
}

TEST_F(PlayerBody, IgnoresDamageWhileInvulnerableAndDiesOnceAtZero) {
  player->invulnerable = true;
  player->ApplyDamage(500);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  player->invulnerable = false;
  // Leaves exactly one point, so the next call lands on zero itself and not below it.
  player->ApplyDamage(99);
  EXPECT_FALSE(player->dead);
  player->ApplyDamage(1);
  EXPECT_TRUE(player->dead);
  // Damage to a dead player must not announce a second death.
  player->ApplyDamage(10);
  EXPECT_EQ(world.heard().playerDeaths, 1);
  shooter::PlayerWeapons* weapons = player->inventory();
  EXPECT_FALSE(weapons->currentWeaponBehaviour()->gameObject().activeSelf()) << "a dead player still holds a weapon";
  EXPECT_FALSE(weapons->FireOnce());
  EXPECT_FALSE(player->getComponent<shooter::PlayerMovement>()->enabled());
}

TEST_F(PlayerBody, PicksUpAHealthItemByWalkingIntoIt) {
  world.spawn("shooter/HealthPack", {0, 0, 2});
  // Done before the walk, so that the item has something to heal: 50 left plus its 40 makes 90,
  // which stays below the maximum and shows the full amount.
  player->ApplyDamage(50);
  player->getComponent<shooter::PlayerMovement>()->setMoveInput({0, 1});
  world.run(1);
  EXPECT_EQ(world.heard().healthPickups, std::vector<std::string>{"HealthPack"});
  EXPECT_FLOAT_EQ(player->hitPoints, 90);
  EXPECT_EQ(world.engine().find("HealthPack"), nullptr);
}

TEST_F(PlayerBody, OffersTheUseButtonForAUsableItemAndUsingItSendsThePickupRequest) {
  // Both items lie 10 m away, out of touch, so the offers come from the explicit trigger calls
  // alone.
  engine::GameObject& smg = world.spawn("demo/SmgPickup", {10, 0.2f, 0});
  engine::GameObject& pistol = world.spawn("demo/PistolPickup", {-10, 0.2f, 0});
  // A weapon's number is not its place in the inventory, so the slot has to be looked up.
  const int smgSlot = player->inventory()->slotOfWeaponNumber(8);
  ASSERT_FALSE(player->inventory()->weaponAt(smgSlot)->haveWeapon);

  player->StartTriggerPickup(pistol);  // a weapon already carried
  world.frame();
  player->StartTriggerPickup(pistol);  // every physics step while inside: offered once
  world.frame();
  // The offer is withdrawn on leaving, which accounts for the first of the two hidden signals.
  player->StopTriggerPickup();
  world.frame();
  EXPECT_EQ(world.heard().shownItems, std::vector<std::string>{"PistolPickup"});
  EXPECT_EQ(world.heard().shownOwned, std::vector<bool>{true});
  EXPECT_EQ(world.heard().hidden, 1);

  player->StartTriggerPickup(smg);
  world.frame();
  // Press and release are queued on either side of a frame, so the press is seen before the key
  // comes up again.
  world.engine().input().queueKey(engine::Key::E, true);
  world.frame();
  world.engine().input().queueKey(engine::Key::E, false);
  world.run(1);
  EXPECT_EQ(world.heard().shownOwned.back(), false);
  EXPECT_TRUE(player->inventory()->weaponAt(smgSlot)->haveWeapon);
  EXPECT_EQ(player->inventory()->currentWeapon, smgSlot) << "the new weapon should be in hand";
  EXPECT_EQ(world.engine().find("SmgPickup"), nullptr);
  EXPECT_EQ(world.heard().hidden, 2) << "the button goes with the item";
}

TEST_F(PlayerBody, OffersAUsableItemWithinReachInFront) {
  // Near enough, but low on the ground, so a level look passes over it until the player looks
  // down.
  engine::GameObject& pistol = world.spawn("demo/PistolPickup", {0, 0.2f, 1.5f});
  world.run(0.5);
  EXPECT_TRUE(world.heard().shownItems.empty()) << "looking over it, it is not in view";
  player->gameObject().getComponentInChildren<shooter::LookController>()->LookAt(pistol.transform().position());
  world.frame();
  EXPECT_EQ(world.heard().shownItems, std::vector<std::string>{"PistolPickup"});
}

// The limits come first, then the turn asked for, then the yaw and pitch that should result from a
// start at zero.
struct LookCase {
  float minX, maxX;
  float turnYaw, turnPitch;
  float yaw, pitch;
};

class LookLimits : public PlayerBody, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookLimits, HoldTheLookWithinThemAndFullCirclesTurnFreely) {
  const LookCase& c = GetParam();
  auto* look = player->gameObject().getComponentInChildren<shooter::LookController>();
  look->minimumX = c.minX;
  look->maximumX = c.maxX;
  look->Turn(c.turnYaw, c.turnPitch);
  EXPECT_FLOAT_EQ(look->yaw, c.yaw);
  EXPECT_FLOAT_EQ(look->pitch, c.pitch);
  // The yaw turns the whole player, so its forward vector must follow: a yaw of 90 gives x = 1 and
  // z = 0.
  const Vec3 facing = player->transform().forward();
  EXPECT_NEAR(facing.x, std::sin(glm::radians(c.yaw)), 1e-4);
  EXPECT_NEAR(facing.z, std::cos(glm::radians(c.yaw)), 1e-4);
}

// With limits of 90 a turn of 200 stops at 90. Limits of a full circle wrap instead of holding:
// 270 becomes -90, and 520 becomes 160. Pitch is held at 70 either way in all the cases.
INSTANTIATE_TEST_SUITE_P(Limits, LookLimits,
                         ::testing::Values(LookCase{-90, 90, 200, 0, 90, 0}, LookCase{-90, 90, -30, 100, -30, 70},
                                           LookCase{-360, 360, 270, -100, -90, -70},
                                           LookCase{-360, 360, 520, 10, 160, 10}));

TEST_F(PlayerBody, LooksWithTheMouse) {
  auto* look = player->gameObject().getComponentInChildren<shooter::LookController>();
  // Screen y grows downwards, so a move of -10 is upwards and has to raise the pitch.
  world.engine().input().queueMouseMove({0, 0}, {20, -10});
  world.frame();
  EXPECT_FLOAT_EQ(look->yaw, 20 * look->sensitivityX);
  EXPECT_FLOAT_EQ(look->pitch, 10 * look->sensitivityY) << "the pointer moving up looks up";
}

TEST_F(PlayerBody, AutoFireShootsOnlyWhileAnNpcIsUnderTheCrosshair) {
  // At 4 m to the side and 15 m ahead, the soldier is about 15 degrees off the line of sight.
  engine::GameObject& soldier = world.spawn("shooter/Soldier", {4, 0, 15}, 180);
  soldier.getComponent<shooter::NPCBrain>()->setEnabled(false);
  shooter::WeaponBehaviour* pistol = player->inventory()->currentWeaponBehaviour();
  pistol->hipSpread = 0;
  // Three equal spells change one thing at a time: auto-fire off, auto-fire on with nobody in the
  // crosshair, then the soldier in it.
  world.run(0.5);
  EXPECT_EQ(pistol->shotsFired, 0);
  player->autoFire = true;
  world.run(0.5);
  EXPECT_EQ(pistol->shotsFired, 0) << "it fired with the soldier off to the side";
  player->gameObject().getComponentInChildren<shooter::LookController>()->LookAt(soldier.transform().position() + Vec3(0, 1.2f, 0));
  world.run(0.5);
  EXPECT_GT(pistol->shotsFired, 0);
}

}  // namespace
