// Rigid bodies: force modes, kinematic moves, teleports, frozen rotation, ignored pairs.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "SceneHelpers.h"

namespace engine::physics {
namespace {

using namespace testing;

// One way of applying the same push, with the speed expected at two moments, which separates modes
// that act at once from those that wait for the step.
struct ForceCase {
  ForceMode mode;
  float expectedBeforeStep;  // x velocity right after the call
  float expectedAfterStep;   // x velocity after one step
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, PushOfTenOnMassTwoChangesVelocityAsItsModeSays) {
  PhysicsWorld world;
  BodyId ball = addBall(world, {0, 0, 0}, 0.5f, 2.0f);
  world.setUseGravity(ball, false);
  world.addForce(ball, {10, 0, 0}, GetParam().mode);
  // Impulse and VelocityChange show at once; Force and Acceleration are only stored until the
  // step, so the speed is still 0 here.
  EXPECT_NEAR(world.velocity(ball).x, GetParam().expectedBeforeStep, 1e-5f);
  world.step(kStep);
  EXPECT_NEAR(world.velocity(ball).x, GetParam().expectedAfterStep, 1e-5f);
  world.step(kStep);
  EXPECT_NEAR(world.velocity(ball).x, GetParam().expectedAfterStep, 1e-5f) << "forces last one step";
}

// With a step of 0.02 s, a push of 10 on mass 2 gives 10 * 0.02 / 2 = 0.1 as a force and 0.2 as an
// acceleration, which ignores mass. An impulse gives 10 / 2 = 5, and a velocity change the full
// 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.0f, 10.0f * kStep / 2.0f},
                                           ForceCase{ForceMode::Acceleration, 0.0f, 10.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 5.0f, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f, 10.0f}));

TEST(Body, TorqueModesSpinAndFrozenRotationDoesNot) {
  PhysicsWorld world;
  BodyId free = addBall(world, {0, 0, 0});
  BodyId frozen = addBall(world, {5, 0, 0});
  for (BodyId b : {free, frozen}) {
    world.setUseGravity(b, false);
    // Both drags are zero, so nothing slows the spin and 3 rad/s should still be there after the
    // step.
    world.setDrag(b, 0, 0);
  }
  world.setFreezeRotation(frozen, true);
  // Both balls get the same torque, so the freeze is the only difference between them.
  for (BodyId b : {free, frozen}) world.addTorque(b, {0, 3, 0}, ForceMode::VelocityChange);
  world.step(kStep);
  EXPECT_NEAR(world.angularVelocity(free).y, 3.0f, 0.01f);
  EXPECT_EQ(world.angularVelocity(frozen), Vec3(0.0f));
  world.addTorque(free, {0, 1, 0}, ForceMode::Acceleration);
  world.step(kStep);
  // One step of acceleration 1 adds 0.02 to the 3 already there. The tolerance is far smaller than
  // that, so a lost torque would be noticed.
  EXPECT_NEAR(world.angularVelocity(free).y, 3.0f + kStep, 1e-3f);
}

TEST(Body, KinematicMoveArrivesAtTheEndOfTheNextStepAndPushesWhatIsInTheWay) {
  PhysicsWorld world;
  BodyDesc desc;
  desc.isKinematic = true;
  BodyId pusher = world.createBody(desc);
  world.attachCollider(pusher, boxDesc({0.5f, 0.5f, 0.5f}));
  BodyId ball = addBall(world, {1.2f, 0, 0}, 0.5f);
  world.setUseGravity(ball, false);

  // The move only sets a target for the next step; the pose read before that step must still be
  // the old one.
  world.movePosition(pusher, {0.3f, 0, 0});
  world.moveRotation(pusher, glm::angleAxis(0.1f, Vec3(0, 1, 0)));
  EXPECT_EQ(world.bodyPose(pusher).position, Vec3(0.0f)) << "not before the step";
  world.step(kStep);
  EXPECT_NEAR(glm::length(world.bodyPose(pusher).position - Vec3(0.3f, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::angle(world.bodyPose(pusher).rotation), 0.1f, 1e-4f);
  // Targets are absolute and last for one step, so each step needs a new one: 0.6, 0.9 and so on
  // up to 2.7. Moving 0.3 in 0.02 s is the 15 m/s named below.
  for (int i = 2; i < 10; ++i) {
    world.movePosition(pusher, {0.3f * i, 0, 0});
    world.step(kStep);
  }
  EXPECT_GT(world.velocity(ball).x, 5.0f) << "the box moves at 15 m/s into the ball";
}

TEST(Body, TeleportKeepsVelocityAndColliderCentreOffsetsThePose) {
  PhysicsWorld world;
  BodyDesc desc;
  desc.useGravity = false;
  BodyId body = world.createBody(desc);
  ColliderDesc offset = boxDesc({0.5f, 0.5f, 0.5f});
  offset.center = {0, 1, 0};
  ColliderId box = world.attachCollider(body, offset);
  world.setVelocity(body, {1, 0, 0});
  // Takes effect at once, without a step, and must leave the velocity alone.
  world.teleportBody(body, {{10, 0, 0}, Quat(1, 0, 0, 0)});
  EXPECT_EQ(world.bodyPose(body).position, Vec3(10, 0, 0));
  // The collider's pose is the body's position plus its own centre: (10, 0, 0) + (0, 1, 0).
  EXPECT_EQ(world.colliderPose(box).position, Vec3(10, 1, 0));
  world.step(kStep);
  // The body moves on by one step at the 1 m/s set before the teleport, which shows that the
  // velocity was kept.
  EXPECT_NEAR(world.bodyPose(body).position.x, 10.0f + kStep, 1e-5f);
}

TEST(Body, IgnoredPairFallsThroughWhileOthersLand) {
  PhysicsWorld world;
  ColliderId floor = addFloor(world);
  // addBall fills these in, because pairs are ignored by collider, not by body.
  ColliderId ghostBall, landerBall;
  BodyId ghost = addBall(world, {0, 1, 0}, 0.5f, 1.0f, &ghostBall);
  BodyId lander = addBall(world, {3, 1, 0}, 0.5f, 1.0f, &landerBall);
  world.ignoreCollision(floor, ghostBall);
  // Asked in the opposite order from the call above, so the pair must be stored without regard to
  // order.
  ASSERT_TRUE(world.isIgnoring(ghostBall, floor));
  for (int i = 0; i < 50; ++i) {
    world.step(kStep);
    // The events are looked at after every step, so even a brief contact in which the ghost is the
    // second collider fails the test.
    for (const auto& e : world.collisionEvents()) EXPECT_NE(e.b, ghostBall);
  }
  EXPECT_LT(world.bodyPose(ghost).position.y, -1.0f);
  // At rest the ball's centre is its radius, 0.5, above the floor. The lander shows that the floor
  // still stops whatever is not ignored.
  EXPECT_NEAR(world.bodyPose(lander).position.y, 0.5f, 0.02f);

  // Ignoring a pair already touching lets go of it at once.
  world.ignoreCollision(floor, landerBall);
  // Nothing else is called on the lander, so dropping the pair must by itself set a ball that lies
  // at rest moving again.
  for (int i = 0; i < 50; ++i) world.step(kStep);
  EXPECT_LT(world.bodyPose(lander).position.y, -1.0f);
}

TEST(Body, SwitchingKinematicOffLetsItFall) {
  PhysicsWorld world;
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {0, 5, 0};
  BodyId body = world.createBody(desc);
  world.attachCollider(body, boxDesc({0.5f, 0.5f, 0.5f}));
  for (int i = 0; i < 10; ++i) world.step(kStep);
  // Compared exactly: a kinematic body is not moved by gravity at all, so not even rounding may
  // change its height.
  EXPECT_EQ(world.bodyPose(body).position.y, 5.0f);
  world.setKinematic(body, false);
  for (int i = 0; i < 10; ++i) world.step(kStep);
  // Ten steps are 0.2 s, in which a free fall at 9.81 m/s² covers about 0.2 m, from 5 down to
  // roughly 4.8.
  EXPECT_LT(world.bodyPose(body).position.y, 4.9f);
}

}  // namespace
}  // namespace engine::physics
