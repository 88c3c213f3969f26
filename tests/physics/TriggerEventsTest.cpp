// Trigger enter, stay and exit: who produces them, in what order, and what ends them.
#include <gtest/gtest.h>

#include <vector>

#include "SceneHelpers.h"

namespace engine::physics {
namespace {

using namespace testing;

// Steps a physics world by hand and compares the trigger events left after each step with the
// enter, stay and exit expected. The fixture lays a floor and one static trigger box; the tests
// add or alter bodies between steps and read the outcome from the next one. The world reports its
// triggers in one list, so eventsOf keeps those of a single trigger, in reported order.
std::vector<TriggerEvent> eventsOf(const PhysicsWorld& world, ColliderId trigger) {
  std::vector<TriggerEvent> out;
  for (const auto& e : world.triggerEvents())
    if (e.trigger == trigger) out.push_back(e);
  return out;
}

class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() {
    addFloor(world);
    // The zone spans -1 to 1 in x and z. It is made before a test's own colliders, and the
    // two-trigger test needs that for the zone to hold the lower id.
    zone = addStaticBox(world, {0, 1, 0}, {1, 1, 1}, /*trigger=*/true);
  }

  // Steps once and returns the zone's events of that step.
  std::vector<TriggerEvent> stepAndCollect() {
    world.step(kStep);
    return eventsOf(world, zone);
  }

  PhysicsWorld world;
  ColliderId zone;
};

TEST_F(TriggerTest, WalkerCrossingZoneGetsEnterThenStaysThenOneExit) {
  ControllerId walker = addWalker(world, {0, 0, -5});
  ColliderId capsule = world.controllerCollider(walker);
  std::vector<ContactPhase> phases;
  for (int i = 0; i < 100; ++i) {  // 10 m at 5 m/s
    world.move(walker, {0, -0.05f, 0.1f});
    for (const auto& e : stepAndCollect()) {
      EXPECT_EQ(e.other, capsule);
      phases.push_back(e.phase);
    }
  }
  // Three events are the least that hold an enter, a stay and an exit. The check also keeps
  // front() and back() defined and size() - 2 from wrapping below zero. Of about 28 overlapping
  // steps the first is the enter, which leaves 27 stays.
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases.front(), ContactPhase::Enter);
  EXPECT_EQ(phases.back(), ContactPhase::Exit);
  for (std::size_t i = 1; i + 1 < phases.size(); ++i) EXPECT_EQ(phases[i], ContactPhase::Stay) << i;
  // Inside while the capsule (radius 0.4) overlaps z in (-1, 1): 2.8 m at 0.1 m a step.
  EXPECT_NEAR(double(phases.size() - 2), 27.0, 2.0);
  EXPECT_GT(world.controllerPosition(walker).z, 4.9f);
}

enum class Ending { Disable, Remove, MakeSolid, Ignore };

class TriggerEndingTest : public TriggerTest, public ::testing::WithParamInterface<std::pair<Ending, ExitCause>> {};

TEST_P(TriggerEndingTest, EndingAnOverlapBetweenStepsGivesOneExitWithItsCause) {
  auto [ending, cause] = GetParam();
  ColliderId ballCollider;
  // The ball starts at rest inside the zone, so it would go on giving stays if nothing were
  // changed.
  BodyId ball = addBall(world, {0, 0.5f, 0}, 0.5f, 1.0f, &ballCollider);
  ASSERT_EQ(stepAndCollect().at(0).phase, ContactPhase::Enter);
  ASSERT_EQ(stepAndCollect().at(0).phase, ContactPhase::Stay);

  switch (ending) {
    case Ending::Disable: world.setColliderEnabled(ballCollider, false); break;
    case Ending::Remove: world.removeBody(ball); break;
    case Ending::MakeSolid: world.setTrigger(zone, false); break;
    case Ending::Ignore: world.ignoreCollision(zone, ballCollider); break;
  }
  // A zone made solid must still report its exit under its own id, though it is no trigger by
  // then. A removed ball is likewise still named by its old collider id.
  auto events = stepAndCollect();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, ContactPhase::Exit);
  EXPECT_EQ(events[0].other, ballCollider);
  EXPECT_EQ(events[0].cause, cause);
  // A disabled or ignored ball still lies in the zone, yet must give neither a second exit nor a
  // new enter.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(stepAndCollect().empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, TriggerEndingTest,
                         ::testing::Values(std::pair{Ending::Disable, ExitCause::Disabled},
                                           std::pair{Ending::Remove, ExitCause::Removed},
                                           std::pair{Ending::MakeSolid, ExitCause::Changed},
                                           std::pair{Ending::Ignore, ExitCause::Ignored}));

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
  ControllerId walker = addWalker(world, {0, 0, 0});
  ColliderId capsule = world.controllerCollider(walker);
  stepAndCollect();
  world.setColliderEnabled(capsule, false);
  EXPECT_EQ(stepAndCollect().at(0).phase, ContactPhase::Exit);
  // As the move is refused, the capsule is still in the zone when enabled again, and that must
  // count as an enter, not a stay.
  EXPECT_EQ(world.move(walker, {0, 0, 1}), CollisionFlags::None) << "a disabled controller stays put";
  world.setColliderEnabled(capsule, true);
  EXPECT_EQ(stepAndCollect().at(0).phase, ContactPhase::Enter);
}

TEST_F(TriggerTest, OnlyPairsWithSomethingMovingCount) {
  // Static solid inside the static zone: nothing.
  addStaticBox(world, {0, 0.5f, 0}, {0.3f, 0.3f, 0.3f});
  EXPECT_TRUE(stepAndCollect().empty());

  // A kinematic body's trigger over a static solid elsewhere: it counts.
  ColliderId post = addStaticBox(world, {5, 1, 0}, {0.2f, 1, 0.2f});
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {5, 1, 0};
  BodyId carrier = world.createBody(desc);
  ColliderId sensor = world.attachCollider(carrier, boxDesc({0.5f, 0.5f, 0.5f}, true, 42));
  world.step(kStep);
  auto events = eventsOf(world, sensor);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, post);
  EXPECT_EQ(events[0].triggerUserData, 42u);
}

TEST_F(TriggerTest, TwoTriggersReportOnceWithTheLowerIdAsTrigger) {
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {0, 1, 0};
  BodyId carrier = world.createBody(desc);
  ColliderId sensor = world.attachCollider(carrier, boxDesc({0.5f, 0.5f, 0.5f}, true));
  world.step(kStep);
  // The whole list is read here, not the zone's share, so a second report with the sensor as
  // trigger would be caught.
  auto events = world.triggerEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].trigger, zone);
  EXPECT_EQ(events[0].other, sensor);
}

TEST_F(TriggerTest, KinematicBodyMovedThroughZoneEntersAndLeaves) {
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {-4, 1, 0};
  BodyId mover = world.createBody(desc);
  ColliderId box = world.attachCollider(mover, boxDesc({0.25f, 0.25f, 0.25f}));
  std::vector<ContactPhase> phases;
  for (int i = 1; i <= 80; ++i) {
    // With its half width of 0.25 the box overlaps the zone while x lies between -1.25 and 1.25,
    // about steps 28 (-1.2) to 52 (1.2).
    world.movePosition(mover, {-4.0f + 0.1f * i, 1, 0});
    for (const auto& e : stepAndCollect())
      if (e.other == box) phases.push_back(e.phase);
  }
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), ContactPhase::Enter);
  EXPECT_EQ(phases.back(), ContactPhase::Exit);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Enter), 1);
}

TEST_F(TriggerTest, BodyWithTwoCollidersNamesThePartInside) {
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {0, 1, 3};
  BodyId body = world.createBody(desc);
  ColliderDesc far = boxDesc({0.3f, 0.3f, 0.3f});
  far.center = {0, 0, 1};
  ColliderDesc near = boxDesc({0.3f, 0.3f, 0.3f});
  near.center = {0, 0, -2.5f};  // reaches into the zone
  // Along z the far part spans 3.7 to 4.3 and the near part 0.2 to 0.8. The far one is attached
  // first, so naming the body's first collider would fail.
  world.attachCollider(body, far);
  ColliderId inside = world.attachCollider(body, near);
  auto events = stepAndCollect();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].other, inside);
}

}  // namespace
}  // namespace engine::physics
