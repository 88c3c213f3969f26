// The bullet camera follows a sniper shot at a distant NPC; the hit lands when the bullet arrives.
#include "ShooterWorld.h"
#include "shooter/BulletCamera.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using namespace shootertest;
using engine::Vec3;

namespace {

// Fires a sniper rifle at the head of a soldier and compares a far shot with a near one. At 45 m
// the damage waits for the bullet camera's flight, while at 12 m it is done before PullTrigger
// returns. SetUp must draw the rifle before a test aims, and headShot then looks at the target and
// pulls the trigger.
class SniperShot : public ::testing::Test {
 protected:
  void SetUp() override {
    world.floor(200);
    player = world.spawn("shooter/Player", {0, 0, 0}).getComponent<shooter::FPSPlayer>();
    player->inventory()->DrawWeapon(5);
    sniper = player->inventory()->currentWeaponBehaviour();
    // No random spread, so the shot goes exactly where the player looks.
    sniper->hipSpread = 0;
  }
  shooter::NPCDamage& soldierAt(float distance) {
    engine::GameObject& s = world.spawn("shooter/Soldier", {0, 0, distance}, 180);
    s.getComponent<shooter::NPCBrain>()->setEnabled(false);
    return *s.getComponent<shooter::NPCDamage>();
  }
  // A failed assertion in here leaves this helper only; the test body goes on, though marked as
  // failed.
  void headShot(shooter::NPCDamage& npc) {
    world.frame();
    player->gameObject().getComponentInChildren<shooter::LookController>()->LookAt(
        npc.transform().position() + Vec3(0, 1.66f, 0));
    world.frame();
    ASSERT_TRUE(sniper->PullTrigger());
  }
  ShooterWorld world;
  shooter::FPSPlayer* player = nullptr;
  shooter::WeaponBehaviour* sniper = nullptr;
};

TEST_F(SniperShot, AtADistantNpcIsFollowedAndLandsWhenTheBulletArrives) {
  shooter::NPCDamage& npc = soldierAt(45);
  headShot(npc);
  shooter::BulletCamera* camera = shooter::BulletCamera::find(world.engine());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(world.heard().cameraStarts, 1);
  EXPECT_TRUE(camera->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(npc.hitPoints, 100) << "the hit landed before the bullet got there";
  EXPECT_DOUBLE_EQ(world.engine().timeScale(), 1) << "the time scale is the game's to set";

  // Frames are whole steps, so 0.05 s more makes sure that the flight is over, yet is too short
  // for the linger to end.
  world.run(camera->flightSeconds() + 0.05);
  EXPECT_TRUE(npc.dead);
  EXPECT_EQ(world.heard().deaths, (std::vector<std::pair<std::string, bool>>{{"Soldier", true}}));
  EXPECT_EQ(world.heard().cameraEnds, 0) << "it lingers on the target";
  // Together with the 0.05 s already spent past the arrival, this runs just beyond the end of the
  // linger.
  world.run(camera->lingerSeconds);
  EXPECT_EQ(world.heard().cameraEnds, 1);
  EXPECT_FALSE(camera->gameObject().activeSelf());
}

TEST_F(SniperShot, AtANearNpcLandsAtOnceWithoutTheCamera) {
  shooter::NPCDamage& npc = soldierAt(12);
  headShot(npc);
  EXPECT_TRUE(npc.dead);
  EXPECT_EQ(world.heard().cameraStarts, 0);
}

}  // namespace
