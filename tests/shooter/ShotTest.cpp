// Player shots: damage by body part with the head hit reported as such, and what a hit does to
// civilians, range targets, the framework's own explosives and ricochet surfaces.
#include "ShooterWorld.h"
#include "shooter/Ballistics.h"
#include "shooter/ExplosiveObject.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"
#include "demo/RangeTargetDemo.h"
#include "demo/RicochetDemo.h"

using namespace shootertest;
using engine::Vec3;

namespace {

// The player at the origin facing +Z with a pistol that shoots dead straight.
class PlayerShots : public ::testing::Test {
 protected:
  // The pistol comes from the spawned player's own inventory, so the floor and the player must
  // exist before it is fetched. Zero hip spread matters because no test here aims down the sights;
  // a shot then lands where the look points. The closing frame lets the world tick once before a
  // test adds its objects.
  void SetUp() override {
    world.floor();
    player = world.spawn("shooter/Player", {0, 0, 0}).getComponent<shooter::FPSPlayer>();
    pistol = player->inventory()->currentWeaponBehaviour();
    pistol->hipSpread = 0;
    world.frame();
  }
  // Aims at `point` and shoots once.
  void shootAt(Vec3 point) {
    // The look is turned first and a frame is run before firing, so that the shot leaves a view
    // already facing the point.
    player->gameObject().getComponentInChildren<shooter::LookController>()->LookAt(point);
    world.frame();
    // A failed ASSERT leaves just this helper: the calling test carries on with its own
    // expectations.
    ASSERT_TRUE(player->inventory()->FireOnce());
  }
  // Components or tags that a test adds to the returned object come after this frame; they get
  // their first frame inside shootAt.
  engine::GameObject& target(Vec3 at, Vec3 size, const std::string& name) {
    engine::GameObject& o = world.wall(at, size, name);
    world.frame();
    return o;
  }

  ShooterWorld world;
  shooter::FPSPlayer* player = nullptr;
  shooter::WeaponBehaviour* pistol = nullptr;
};

// One row is one shot at a fresh soldier. The part name does not steer the shot, which goes by
// aimHeight; it decides whether a head kill is expected and names the test.
struct BodyShot {
  const char* part;
  float aimHeight;
  float damage;
  bool kills;
  // Compared for survivors alone; the 0 in the killing rows is not checked.
  float hitPointsLeft;
};

class BodyParts : public PlayerShots, public ::testing::WithParamInterface<BodyShot> {};

TEST_P(BodyParts, TakeTheirMultiplierAndAKillReportsWhetherItWasTheHead) {
  const BodyShot& c = GetParam();
  engine::GameObject& soldier = world.spawn("shooter/Soldier", {0, 0, 12}, 180);
  // With the brain off before the first frame, the soldier does not act by itself, and the result
  // depends on the one shot.
  soldier.getComponent<shooter::NPCBrain>()->setEnabled(false);
  auto* npc = soldier.getComponent<shooter::NPCDamage>();
  world.frame();
  pistol->damage = c.damage;
  // The height is added to the soldier's own position, so a row keeps its meaning wherever the
  // soldier is spawned.
  shootAt(soldier.transform().position() + Vec3(0, c.aimHeight, 0));

  EXPECT_EQ(npc->dead, c.kills);
  if (c.kills) {
    ASSERT_EQ(world.heard().deaths.size(), 1u);
    // A torso kill must report false here, so the flag cannot simply follow from the death.
    EXPECT_EQ(world.heard().deaths[0].second, std::string(c.part) == "head");
  } else {
    EXPECT_TRUE(world.heard().deaths.empty());
    EXPECT_FLOAT_EQ(npc->hitPoints, c.hitPointsLeft);
  }
  ASSERT_EQ(world.heard().healthBars.size(), 1u) << "the health bar hears of every hit";
  // The bar must carry the hit points left after the hit: for the legs row 100 - 100 × 0.6 = 40,
  // not the 100 from before.
  EXPECT_FLOAT_EQ(world.heard().healthBars[0].first, npc->hitPoints);
  EXPECT_FLOAT_EQ(world.heard().healthBars[0].second, npc->maxHitPoints);
}

// The index is part of the test name because two rows share "torso" and names within a suite must
// be unique: they become torso1 and torso2.
INSTANTIATE_TEST_SUITE_P(Soldier, BodyParts,
                         ::testing::Values(BodyShot{"head", 1.66f, 30, true, 0},     // 30 × 4
                                           BodyShot{"torso", 1.2f, 100, true, 0},    // 100 × 1
                                           BodyShot{"torso", 1.2f, 30, false, 70},
                                           BodyShot{"legs", 0.45f, 100, false, 40}),  // 100 × 0.6
                         [](const auto& info) { return std::string(info.param.part) + std::to_string(info.index); });

TEST_F(PlayerShots, ACivilianHearsTheWeaponsWholeDamageAndThePlayersTag) {
  engine::GameObject& civilian = target({0, 1, 10}, {0.6f, 2, 0.6f}, "Bystander");
  civilian.setTag("Civilian");
  // The fraction tells truncation from rounding: 30.7 has to arrive as 30, where rounding would
  // give 31.
  pistol->damage = 30.7f;
  shootAt({0, 1.2f, 10});
  ASSERT_EQ(world.heard().civilianHits.size(), 1u);
  EXPECT_EQ(world.heard().civilianHits[0], std::make_pair(std::string("Bystander"), std::string("Player")));
  EXPECT_EQ(world.heard().civilianDamage, std::vector<int>{30});
}

TEST_F(PlayerShots, ARangeTargetBuiltOfPartsTakesTheHitOnItsParent) {
  engine::GameObject& stand = world.engine().createObject("Stand");
  auto* rangeTarget = stand.addComponent<demo::RangeTargetDemo>();
  // The board is what the shot strikes, but the component sits on the stand, so the hit has to be
  // passed up the hierarchy.
  target({0, 1, 10}, {1, 1, 0.1f}, "Board").transform().setParent(&stand.transform());
  shootAt({0, 1, 10});
  EXPECT_EQ(rangeTarget->hits, 1);
}

// Both components share one object, so a single shot shows which takes precedence: the explosive
// loses the pistol's damage and the target counts nothing.
TEST_F(PlayerShots, AnExplosiveTakesTheDamageInsteadOfBeingTreatedAsARangeTarget) {
  engine::GameObject& barrel = target({0, 1, 10}, {1, 2, 1}, "Barrel");
  auto* explosive = barrel.addComponent<shooter::ExplosiveObject>();
  auto* rangeTarget = barrel.addComponent<demo::RangeTargetDemo>();
  shootAt({0, 1, 10});
  EXPECT_FLOAT_EQ(explosive->hitPoints, 100 - pistol->damage);
  EXPECT_EQ(rangeTarget->hits, 0);
}

TEST_F(PlayerShots, OnlyNpcShotsRicochetAndOnlyAfterTheirDamage) {
  engine::GameObject& plate = target({0, 1, 10}, {2, 2, 0.2f}, "Plate");
  plate.setTag("Ricochet");
  auto* ricochet = plate.addComponent<demo::RicochetDemo>();
  auto* explosive = plate.addComponent<shooter::ExplosiveObject>();
  // Far more than the two hits of 10 take away, so the plate outlasts both.
  explosive->hitPoints = 1000;
  float hitPointsWhenHeard = 0;
  // Records the hit points at the moment the ricochet is announced, which reveals the order of
  // damage and event.
  world.hooks().ricochet.connect(*ricochet, [&](engine::GameObject&) { hitPointsWhenHeard = explosive->hitPoints; });
  // One cast serves both applyHit calls, so the two hits differ in their source and nothing else.
  auto hit = shooter::castShot(world.engine(), {0, 1, 0}, {0, 0, 1}, 50, nullptr);
  ASSERT_TRUE(hit);
  shooter::Shot shot;
  shot.damage = 10;
  shooter::applyHit(world.engine(), *hit, {0, 0, 1}, shot);
  EXPECT_EQ(ricochet->ricochets, 0) << "a player's shot does not ricochet";
  shot.source = shooter::ShotSource::Npc;
  shooter::applyHit(world.engine(), *hit, {0, 0, 1}, shot);
  EXPECT_EQ(ricochet->ricochets, 1);
  // Both shots do damage: 1000 - 10 - 10 = 980. Had the ricochet been announced before the second
  // shot's damage, the handler would have seen 990.
  EXPECT_FLOAT_EQ(hitPointsWhenHeard, 980);
}

}  // namespace
