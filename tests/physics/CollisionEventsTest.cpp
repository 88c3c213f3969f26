// Collision enter: when it fires, with which colliders, and the speed of the impact.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneHelpers.h"

namespace engine::physics {
namespace {

using namespace testing;

// Steps small scenes and checks which collisions are reported, between which colliders and at what
// speed. Events are read from the world after each step; this helper joins the lists of many steps
// into one, so a contact reported again later would show up as an extra entry. Other tests read
// the list directly inside their own loops, where the step at which an event appears matters.
std::vector<CollisionEvent> runCollecting(PhysicsWorld& world, int steps) {
  std::vector<CollisionEvent> all;
  for (int i = 0; i < steps; ++i) {
    world.step(kStep);
    all.insert(all.end(), world.collisionEvents().begin(), world.collisionEvents().end());
  }
  return all;
}

TEST(CollisionEvents, FallingBallLandsOnFloorOnceWithItsImpactSpeed) {
  PhysicsWorld world;
  ColliderId floor = addFloor(world);
  ColliderId ballCollider;
  BodyId ball = addBall(world, {0, 5.5f, 0}, 0.5f, 1.0f, &ballCollider);  // falls 5 m

  auto events = runCollecting(world, 150);
  // The fall takes about 1 s, or 50 steps, so the remaining 100 steps are spent at the floor.
  // Resting contact must not add further events.
  ASSERT_EQ(events.size(), 1u);
  const CollisionEvent& hit = events[0];
  EXPECT_EQ(hit.a, floor);
  EXPECT_EQ(hit.b, ballCollider);
  // Falling 5 m from rest gives sqrt(2 * 9.81 * 5), about 9.9 m/s. One step of gravity changes the
  // speed by about 0.2, so the tolerance covers two steps.
  EXPECT_NEAR(hit.relativeSpeed, std::sqrt(2.0f * 9.81f * 5.0f), 0.4f);
  EXPECT_LT(hit.normal.y, -0.95f) << "from the ball (b) towards the floor (a)";
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(world.bodyPose(ball).position.y, 0.5f, 0.02f) << "it rests on the floor";
}

TEST(CollisionEvents, BodyWithoutGravityStaysAndMakesNoContact) {
  PhysicsWorld world;
  addFloor(world);
  BodyId ball = addBall(world, {0, 2, 0});
  world.setUseGravity(ball, false);
  // With gravity, one second would be enough to fall 4.9 m and cross the 1.5 m gap, so an empty
  // list shows that the setting took effect.
  EXPECT_TRUE(runCollecting(world, 50).empty());
  EXPECT_FLOAT_EQ(world.bodyPose(ball).position.y, 2.0f);
}

TEST(CollisionEvents, KinematicBodyAgainstStaticOnesMakesNone) {
  PhysicsWorld world;
  addFloor(world);
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {0, 0.4f, 0};
  BodyId platform = world.createBody(desc);
  // The bottom is at 0.4 - 0.5 = -0.1, which is 0.1 m inside the floor throughout the motion.
  world.attachCollider(platform, boxDesc({1, 0.5f, 1}));  // overlapping the floor
  for (int i = 0; i < 20; ++i) {
    world.movePosition(platform, {0.05f * i, 0.4f, 0});
    world.step(kStep);
    EXPECT_TRUE(world.collisionEvents().empty());
  }
}

TEST(CollisionEvents, BallDroppedOnKinematicPlatformHitsItAtThePlatformsSpeed) {
  PhysicsWorld world;
  BodyDesc desc;
  desc.isKinematic = true;
  BodyId platform = world.createBody(desc);
  ColliderId deck = world.attachCollider(platform, boxDesc({3, 0.25f, 3}));
  BodyId ball = addBall(world, {0, 0.76f, 0});  // just above the deck
  world.setUseGravity(ball, false);
  std::vector<CollisionEvent> events;
  // Counting starts at 1 because the platform is already at y = 0. The loop ends at the first step
  // with events, so the size check below concerns that step alone.
  for (int i = 1; i <= 10 && events.empty(); ++i) {
    world.movePosition(platform, {0, 0.1f * i, 0});  // rising at 5 m/s
    world.step(kStep);
    // Copied because the list is checked after the loop.
    events.assign(world.collisionEvents().begin(), world.collisionEvents().end());
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].a, deck);
  EXPECT_NEAR(events[0].relativeSpeed, 5.0f, 0.3f);
}

}  // namespace
}  // namespace engine::physics
