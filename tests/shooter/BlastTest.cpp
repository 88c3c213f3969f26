// Explosives and grenades: what sets them off, and whom a blast reaches.
#include "ShooterWorld.h"
#include "engine/world/CapsuleCollider.h"
#include "shooter/ExplosiveObject.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Grenade.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"

using namespace shootertest;
using engine::Vec3;

namespace {

// Places explosives among people, walls, vehicles and loose bodies, sets them off and reads the
// result from the hook record and the targets' hit points. Grenades go off by their burning fuse
// or by a direct call to Detonate, barrels by accumulated damage or by a neighbour's blast. Time
// moves on only when a test runs frames, so the checks before and after a run pin down when the
// blast came.
engine::GameObject& person(ShooterWorld& w, const std::string& name, const std::string& tag, Vec3 at) {
  engine::GameObject& o = w.engine().createObject(name);
  o.setTag(tag);
  o.transform().setPosition(at);
  auto* body = o.addComponent<engine::CapsuleCollider>();
  body->radius = 0.3f;
  body->height = 1.8f;
  // Half the height, so the capsule stands with its feet at the object's position.
  body->center = {0, 0.9f, 0};
  return o;
}

TEST(Grenade, ReachesACivilianInTheOpenButNotOneBehindAWall) {
  ShooterWorld w;
  w.floor();
  person(w, "InTheOpen", "Civilian", {3, 0, 0});
  person(w, "BehindTheWall", "Civilian", {-3, 0, 0});
  // The wall stands halfway between the grenade and the civilian at x = -3, who is as near as the
  // one in the open, so cover alone makes the difference.
  w.wall({-1.5f, 1, 0}, {0.3f, 2, 2});
  person(w, "OutOfReach", "Civilian", {0, 0, 12});
  w.wall({0, 0.75f, 4}, {2, 1.5f, 3}, "Jeep").setTag("Vehicle");
  engine::Ref<shooter::Grenade> grenade(w.spawn("shooter/Grenade", {0, 0.1f, 0}).getComponent<shooter::Grenade>());
  grenade->arm();
  // Stops 0.1 s short of the fuse; the next 0.2 s carry the clock 0.1 s past it.
  w.run(grenade->fuseSeconds - 0.1);
  EXPECT_TRUE(w.heard().vehicleHits.empty()) << "it went off before its fuse had burnt down";
  w.run(0.2);

  EXPECT_FALSE(grenade) << "a grenade that went off is gone";
  EXPECT_EQ(w.heard().civilianHits, (std::vector<std::pair<std::string, std::string>>{{"InTheOpen", "Enemy"}}));
  EXPECT_EQ(w.heard().civilianDamage, std::vector<int>{1000});
  EXPECT_EQ(w.heard().vehicleHits, std::vector<std::string>{"Jeep"});
  EXPECT_EQ(w.errors(), "");
}

TEST(Grenade, HurtsNpcsAndThePlayerLessWithDistanceAndPushesLooseBodies) {
  ShooterWorld w;
  w.floor();
  engine::GameObject& near = w.spawn("shooter/Soldier", {2, 0, 0});
  engine::GameObject& far = w.spawn("shooter/Soldier", {0, 0, 12});
  // Without their brains the soldiers stay at the distances they were placed at.
  for (engine::GameObject* s : {&near, &far}) s->getComponent<shooter::NPCBrain>()->setEnabled(false);
  auto* player = w.spawn("shooter/Player", {-4, 0, 0}).getComponent<shooter::FPSPlayer>();
  engine::GameObject& crate = w.spawn("shooter/RiflePickup", {0, 0.2f, -2});
  // Lets the pickup drop from 0.2 m and settle first, or its fall would count as a push.
  w.run(0.5);
  const Vec3 crateBefore = crate.transform().position();
  auto* grenade = w.spawn("shooter/Grenade", {0, 0.1f, 0}).getComponent<shooter::Grenade>();
  grenade->Detonate();
  w.run(0.3);

  const float nearLeft = near.getComponent<shooter::NPCDamage>()->hitPoints;
  EXPECT_LE(nearLeft, 0) << "two metres from the centre is deadly";
  EXPECT_FLOAT_EQ(far.getComponent<shooter::NPCDamage>()->hitPoints, 100) << "beyond the radius nothing happens";
  EXPECT_LT(player->hitPoints, 100);
  EXPECT_GT(player->hitPoints, nearLeft) << "farther off, less damage";
  EXPECT_GT(glm::length(crate.transform().position() - crateBefore), 0.1f) << "the blast did not push the body";
}

struct Hits {
  std::vector<float> damage;
  bool goesOff;
};

class ExplosiveThreshold : public ::testing::TestWithParam<Hits> {};

TEST_P(ExplosiveThreshold, GoesOffOnceAHundredDamageIsDone) {
  ShooterWorld w;
  w.floor();
  auto* barrel = w.spawn("shooter/ExplosiveBarrel", {0, 0, 0}).getComponent<shooter::ExplosiveObject>();
  // Damage adds up over the calls: 60 and 40 reach 100 and set the barrel off, 60 and 39.5 stop at
  // 99.5.
  for (float d : GetParam().damage) barrel->ApplyDamage(d);
  EXPECT_EQ(barrel->exploded, GetParam().goesOff);
  // The flag is set within the call, but the object is looked for only after a frame has passed.
  w.frame();
  EXPECT_EQ(w.engine().find("ExplosiveBarrel") == nullptr, GetParam().goesOff);
}

INSTANTIATE_TEST_SUITE_P(Damage, ExplosiveThreshold,
                         ::testing::Values(Hits{{99}, false}, Hits{{100}, true}, Hits{{60, 40}, true},
                                           Hits{{60, 39.5f}, false}, Hits{{250}, true}));

TEST(Explosive, SetsOffItsNeighbourAMomentLater) {
  ShooterWorld w;
  w.floor();
  auto barrel = [&](float x) {
    return engine::Ref<shooter::ExplosiveObject>(
        w.spawn("shooter/ExplosiveBarrel", {x, 0, 0}).getComponent<shooter::ExplosiveObject>());
  };
  auto first = barrel(0), second = barrel(1.5f), distant = barrel(20);
  w.frame();
  // Read beforehand, since the first barrel may no longer exist once it has gone off.
  const float chainDelay = first->blast.chainDelay;
  first->Detonate();
  EXPECT_FALSE(second->exploded) << "a chain goes off one by one";
  w.run(chainDelay + 0.05);
  EXPECT_FALSE(second) << "the neighbour did not go off";
  ASSERT_TRUE(distant);
  EXPECT_FALSE(distant->exploded);
}

}  // namespace
