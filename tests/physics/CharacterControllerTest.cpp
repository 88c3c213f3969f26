// Character controllers: ground contact, steps, walls, slopes, and what they may pass through.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>

#include "SceneHelpers.h"

namespace engine::physics {
namespace {

using namespace testing;

// Drives capsule controllers through small scenes and compares where they end up, what they report
// touching and whether they count as grounded. Each test gets a new world with a floor whose top
// is y = 0, then adds obstacles and a walker. Movement comes from move, which takes a displacement
// and returns collision flags, while step advances the world by kStep; walk pairs the two, so a
// given number of steps covers a known distance. Expected positions follow from the walker's 0.4 m
// radius, 1.8 m height, 0.3 m step height and 45 degree slope limit.
class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() { floor = addFloor(world); }

  // Walks with gravity-like downward pressure, as game code does each frame.
  void walk(ControllerId c, Vec3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
      // The extra 0.1 m downwards lets the floor stop the capsule on every pass, so it also
      // follows the ground down stairs. Without it, a purely level displacement would not bring
      // the walker down after a drop.
      world.move(c, perStep + Vec3(0, -0.1f, 0));
      world.step(kStep);
    }
  }

  PhysicsWorld world;
  ColliderId floor;
};

TEST_F(ControllerTest, GroundedOnTheFloorAndNotInTheAir) {
  ControllerId walker = addWalker(world, {0, 0, 0});
  EXPECT_TRUE(hasFlag(world.move(walker, {0, -0.1f, 0}), CollisionFlags::Below));
  EXPECT_TRUE(world.isGrounded(walker));
  EXPECT_NEAR(world.controllerPosition(walker).y, 0.0f, 0.03f);
  // This move has no downward part, so being grounded must not depend on pushing into the floor in
  // the same call.
  world.move(walker, {0.1f, 0, 0});
  EXPECT_TRUE(world.isGrounded(walker)) << "walking level keeps the feet on the ground";

  world.teleportController(walker, {0, 3, 0});
  world.move(walker, {0, -0.1f, 0});
  EXPECT_FALSE(world.isGrounded(walker));
  // Nothing is within reach of the 0.1 m drop from y = 3, so the whole displacement is applied and
  // the tolerance can be tight.
  EXPECT_NEAR(world.controllerPosition(walker).y, 2.9f, 1e-4f);

  // A single move from 2.9 would end at -7.1, far below the floor slab, so the path has to be
  // swept and not just its end point tested.
  world.move(walker, {0, -10, 0});
  EXPECT_TRUE(world.isGrounded(walker));
  EXPECT_NEAR(world.controllerPosition(walker).y, 0.0f, 0.03f) << "a long fall stops on the floor";
}

struct LedgeCase {
  float height;
  // True when the height is below the walker's step height of 0.3: 0.28 is climbed, 0.45 is not.
  bool climbs;
};

class LedgeTest : public ControllerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, WalkerClimbsLedgesUpToItsStepHeight) {
  float h = GetParam().height;
  // The half height is also the centre height, so the box stands on the floor with its top at h.
  // It reaches from z = 2 to z = 6, which leaves a climbing walker in the middle of the top after
  // 4 m.
  addStaticBox(world, {0, h / 2, 4}, {3, h / 2, 2});  // front face at z = 2
  ControllerId walker = addWalker(world, {0, 0, 0});
  walk(walker, {0, 0, 0.05f}, 80);  // 4 m
  Vec3 at = world.controllerPosition(walker);
  if (GetParam().climbs) {
    EXPECT_NEAR(at.y, h, 0.03f);
    EXPECT_NEAR(at.z, 4.0f, 0.05f);
  } else {
    EXPECT_NEAR(at.y, 0.0f, 0.03f);
    EXPECT_NEAR(at.z, 2.0f - 0.4f, 0.03f) << "stopped by the face, a radius away";
    EXPECT_TRUE(hasFlag(world.lastMoveFlags(walker), CollisionFlags::Sides));
  }
  EXPECT_TRUE(world.isGrounded(walker));
}

INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         ::testing::Values(LedgeCase{0.15f, true}, LedgeCase{0.28f, true}, LedgeCase{0.45f, false},
                                           LedgeCase{1.0f, false}));

TEST_F(ControllerTest, ClimbsAFlightOfStairsAndWalksBackDown) {
  // Each box stands on the floor and its top is 0.2 m above the previous one, within the step
  // height. For i = 1 the box covers z 2.0 to 2.4 with its top at 0.2; for i = 5 the top is at
  // 1.0.
  for (int i = 1; i <= 5; ++i) addStaticBox(world, {0, 0.1f * i, 1.8f + 0.4f * i}, {2, 0.1f * i, 0.2f});
  ControllerId walker = addWalker(world, {0, 0, 0});
  walk(walker, {0, 0, 0.05f}, 80);  // to z = 4, on the top step (z 3.8 to 4.2)
  EXPECT_NEAR(world.controllerPosition(walker).y, 1.0f, 0.03f);
  walk(walker, {0, 0, -0.05f}, 80);
  EXPECT_NEAR(world.controllerPosition(walker).y, 0.0f, 0.03f);
  EXPECT_NEAR(world.controllerPosition(walker).z, 0.0f, 0.03f);
}

TEST_F(ControllerTest, WalkingIntoAWallAtAnAngleSlidesAlongIt) {
  addStaticBox(world, {2.5f, 1.5f, 0}, {0.5f, 1.5f, 20});  // face at x = 2
  ControllerId walker = addWalker(world, {0, 0, 0});
  walk(walker, {0.05f, 0, 0.05f}, 80);  // 4 m towards +x and +z
  Vec3 at = world.controllerPosition(walker);
  EXPECT_NEAR(at.x, 2.0f - 0.4f, 0.03f);
  // 80 steps of 0.05 make 4 m along z. The wall may only take away the x part, so nearly all of
  // that remains.
  EXPECT_GT(at.z, 3.9f) << "the part of the move along the wall is kept";
}

TEST_F(ControllerTest, InsideCornerStopsWithoutJitter) {
  addStaticBox(world, {2.5f, 1.5f, 0}, {0.5f, 1.5f, 5});
  addStaticBox(world, {0, 1.5f, 2.5f}, {5, 1.5f, 0.5f});
  ControllerId walker = addWalker(world, {0, 0, 0});
  walk(walker, {0.05f, 0, 0.05f}, 80);
  Vec3 at = world.controllerPosition(walker);
  // The inner faces are at x = 2 and z = 2, and the capsule stays one radius from both: 2 - 0.4 =
  // 1.6.
  EXPECT_NEAR(at.x, 1.6f, 0.03f);
  EXPECT_NEAR(at.z, 1.6f, 0.03f);
}

struct SlopeCase {
  float degrees;
  // True when the angle is within the walker's 45 degree limit.
  bool climbs;
};

class SlopeTest : public ControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, WalkerGoesUpSlopesWithinItsLimitOnly) {
  // The centre computed from this angle puts the lower edge of the ramp's top face at y = 0, z =
  // 2. Turning the local point (0, 0.1, -5) by -theta about x gives exactly the negated offsets in
  // the centre, so the ramp meets the floor without a lip at any angle.
  float theta = glm::radians(GetParam().degrees);
  // A 10 m ramp rising towards +z from z = 2.
  Vec3 center{0, 5 * std::sin(theta) - 0.1f * std::cos(theta), 2 + 0.1f * std::sin(theta) + 5 * std::cos(theta)};
  addStaticBox(world, center, {2, 0.1f, 5}, false, false, glm::angleAxis(-theta, Vec3(1, 0, 0)));
  ControllerId walker = addWalker(world, {0, 0, 0});
  walk(walker, {0, 0, 0.05f}, 100);  // 5 m
  Vec3 at = world.controllerPosition(walker);
  if (GetParam().climbs) {
    EXPECT_GT(at.z, 4.5f);
    // The round foot touches the slope beside its lowest point, so the feet hover a little above
    // the surface line: 0.4 * (1 / cos 40° - 1) is about 0.12 m on the 40 degree ramp. The
    // tolerance leaves room for that.
    EXPECT_NEAR(at.y, (at.z - 2) * std::tan(theta), 0.25f);
  } else {
    EXPECT_LT(at.z, 2.3f);
    EXPECT_LT(at.y, 0.35f);
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{40, true}, SlopeCase{60, false}));

TEST_F(ControllerTest, JumpHittingACeilingReportsAbove) {
  addStaticBox(world, {0, 2.5f, 0}, {3, 0.25f, 3});  // underside at 2.25
  ControllerId walker = addWalker(world, {0, 0, 0});
  // A free move of 1 m would put the head at about 2.8, so the ceiling must cut it short. The feet
  // then stop one capsule height below the underside, at 0.45.
  CollisionFlags flags = world.move(walker, {0, 1, 0});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Above));
  EXPECT_NEAR(world.controllerPosition(walker).y, 2.25f - 1.8f, 0.03f);
}

TEST_F(ControllerTest, ControllersBlockEachOtherAndBodiesButNotIgnoredOrTriggers) {
  ControllerId walker = addWalker(world, {0, 0, 0});
  addWalker(world, {0, 0, 3});
  walk(walker, {0, 0, 0.05f}, 60);
  // 60 steps would cover the full 3 m to the other walker. Two radii, 0.8 m, must remain between
  // the centres.
  EXPECT_NEAR(world.controllerPosition(walker).z, 3.0f - 0.8f, 0.05f);

  ControllerId runner = addWalker(world, {5, 0, 0});
  ColliderId wall = addStaticBox(world, {5, 1.5f, 2}, {1, 1.5f, 0.25f});
  addStaticBox(world, {5, 1, 4}, {1, 1, 0.25f}, /*trigger=*/true);
  // Ignoring works on pairs of colliders, so the controller's own collider id has to be looked up
  // first. The wall then lets this runner through, and the trigger further on does not stop it
  // either, so it covers nearly all of its 6 m.
  world.ignoreCollision(world.controllerCollider(runner), wall);
  walk(runner, {0, 0, 0.05f}, 120);
  EXPECT_GT(world.controllerPosition(runner).z, 5.9f);
}

TEST_F(ControllerTest, StartingInsideASolidPushesOut) {
  ControllerId walker = addWalker(world, {0, 0, 0});
  addStaticBox(world, {0.6f, 1, 0}, {0.5f, 1, 1});  // overlaps the capsule by 0.3 m
  world.move(walker, {0, -0.1f, 0});
  // The requested move has no sideways part, so the shift comes only from resolving the overlap.
  // The box begins at x = 0.1, and one radius to the left of that is -0.3.
  EXPECT_NEAR(world.controllerPosition(walker).x, 0.1f - 0.4f, 0.03f);
}

TEST_F(ControllerTest, VelocityIsTheDisplacementBetweenSteps) {
  ControllerId walker = addWalker(world, {0, 0, 0});
  world.move(walker, {0, -0.1f, 0});
  world.step(kStep);
  // Two moves before one step add up: 0.1 m over 0.02 s gives 5 m/s. The move and step before them
  // settle the walker, so the measured interval starts from a known position.
  world.move(walker, {0.05f, 0, 0});
  world.move(walker, {0.05f, 0, 0});
  world.step(kStep);
  EXPECT_NEAR(world.controllerVelocity(walker).x, 5.0f, 1e-3f);
}

TEST_F(ControllerTest, AttachedTriggerFollowsAndSettingsResizeTheCapsule) {
  ControllerId walker = addWalker(world, {0, 0, 0});
  ColliderDesc reach = boxDesc({0.5f, 0.5f, 0.5f}, true);
  reach.center = {0, 1, 1};
  ColliderId sensor = world.attachCollider(walker, reach);
  world.move(walker, {1, -0.1f, 0});
  EXPECT_NEAR(world.colliderPose(sensor).position.x, 1.0f, 1e-4f);
  world.setControllerRotation(walker, glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  // A quarter turn about y takes the offset (0, 1, 1) to (1, 1, 0), and the walker at x = 1 shifts
  // it to x = 2. The pose is read with no step in between, so it must already follow the rotation.
  EXPECT_NEAR(glm::length(world.colliderPose(sensor).position - Vec3(2, 1.01f, 0)), 0.0f, 0.02f)
      << "turned to face +x, the reach is in front of it";
  EXPECT_NEAR(world.colliderPose(world.controllerCollider(walker)).position.x, 1.0f, 1e-4f);

  ControllerSettings tall = world.controllerSettings(walker);
  tall.height = 2.4f;
  // The centre has to stay at half the height, or the capsule's bottom would no longer be at the
  // controller's position.
  tall.center = {0, 1.2f, 0};
  world.setControllerSettings(walker, tall);
  addStaticBox(world, {1, 3.0f, 0}, {1, 0.5f, 1});  // underside at 2.5
  world.move(walker, {0, 0.5f, 0});
  EXPECT_NEAR(world.controllerPosition(walker).y, 0.1f, 0.03f) << "the taller capsule's head stops it";
}

}  // namespace
}  // namespace engine::physics
