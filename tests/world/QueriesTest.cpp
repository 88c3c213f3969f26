// Ray casts, line tests, sphere overlaps and ignored pairs against a small yard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WorldTestKit.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"

using namespace engine;
using namespace worldtest;
using ::testing::ElementsAre;

namespace {

// Along +X at the height of 1 m: a trigger at x = 3, a wall at x = 5, a ball at x = 8; a
// switched-off box at x = 4 and a disabled one at x = 4.5.
class Yard : public ::testing::Test {
 protected:
  void SetUp() override {
    // Near faces along the ray are at x = 2.5 for Zone, 4.5 for Wall and 7.5 for Ball. Off and
    // Disabled are centred at 4 and 4.5, so either would be hit before Wall if it were wrongly
    // part of the physics world.
    content.scene("Yard", "[" + floorObject(1) + ", " +
                              boxObject(2, "Zone", {3, 1, 0}, {1, 2, 1}, R"(, "isTrigger": true)") + ", " +
                              boxObject(3, "Wall", {5, 1, 0}, {1, 2, 4}) + R"(,
      {"id": 4, "name": "Ball", "position": [8, 1, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.5}}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]},
      {"id": 5, "name": "Off", "active": false, "position": [4, 1, 0], "components": [{"type": "BoxCollider"}]},
      {"id": 6, "name": "Disabled", "position": [4.5, 1, 0], "components": [{"type": "BoxCollider", "enabled": false}]}
    ])");
    game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Yard"));
  }

  // Asks for the base type, so the same call finds a box, a sphere or a controller.
  Collider* colliderOf(const std::string& name) { return object(*game, name).getComponent<Collider>(); }
  std::vector<std::string> names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->gameObject().name());
    return out;
  }

  enginetest::TempContent content;
  std::unique_ptr<Engine> game;
};

TEST_F(Yard, ARayStopsAtTheFirstColliderItMayHit) {
  // A limit of 4.4 ends just short of the wall's face at 4.5 and must find nothing, while an
  // infinite limit has to give the same hit as 100.
  struct Case {
    bool hitTriggers;
    float maxDistance;
    const char* hits;  // nullptr: nothing
    float distance;
  };
  for (const Case c : {Case{true, 100, "Zone", 2.5f}, Case{false, 100, "Wall", 4.5f}, Case{false, 4.4f, nullptr, 0},
                       Case{false, Physics::kInfinity, "Wall", 4.5f}}) {
    SCOPED_TRACE(::testing::Message() << "triggers " << c.hitTriggers << ", max " << c.maxDistance);
    RaycastHit hit;
    const bool found = Physics::raycast(*game, {0, 1, 0}, {1, 0, 0}, c.maxDistance, hit, c.hitTriggers);
    ASSERT_EQ(found, c.hits != nullptr);
    // The fields of hit are compared only after a hit; for a miss the return value is the whole
    // result.
    if (!found) continue;
    EXPECT_EQ(hit.collider, colliderOf(c.hits));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at x = 0 and runs along +X, so the hit's x equals the distance. The normal
    // points back towards the start, hence −1.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  }
}

TEST_F(Yard, RaycastAllListsEachColliderOnTheWayNearestFirst) {
  std::vector<std::string> hit;
  // The cast passes through solids and triggers alike. Floor is missing from the list because the
  // ray runs parallel to it, 1 m up.
  for (const RaycastHit& h : Physics::raycastAll(*game, {0, 1, 0}, {1, 0, 0}))
    hit.push_back(h.gameObject().name());
  EXPECT_THAT(hit, ElementsAre("Zone", "Wall", "Ball"));
  // The hit is copied out of the returned list, which is gone at the end of this statement.
  RaycastHit onBall = Physics::raycastAll(*game, {0, 1, 0}, {1, 0, 0}).back();
  EXPECT_EQ(onBall.rigidbody(), object(*game, "Ball").getComponent<Rigidbody>());
}

TEST_F(Yard, OverlapSphereFindsExactlyWhatTouchesIt) {
  // Zone and Wall each have a face 0.5 m from the centre, within reach of 1.2. The floor is 1.5 m
  // below and the ball's surface about 3.5 m away, so they first appear with the radius of 4.5.
  EXPECT_THAT(names(Physics::overlapSphere(*game, {4, 1.5f, 0}, 1.2f)), ElementsAre("Zone", "Wall"));
  EXPECT_THAT(names(Physics::overlapSphere(*game, {4, 1.5f, 0}, 1.2f, false)), ElementsAre("Wall"));
  EXPECT_THAT(names(Physics::overlapSphere(*game, {4, 1.5f, 0}, 4.5f)), ElementsAre("Floor", "Zone", "Wall", "Ball"))
      << "oldest first, the switched-off and disabled boxes never";
  // The gap between Zone and Wall is wider than this sphere, so an empty list is the result and
  // not an error.
  EXPECT_THAT(names(Physics::overlapSphere(*game, {4, 1.5f, 0}, 0.2f)), ElementsAre());
}

TEST_F(Yard, LineTestsSeeSolidsAndOnlyOptionallyTriggers) {
  // The line ends at x = 4, beyond Zone but before Wall. isLineClear ignores triggers, whereas
  // linecast counts them unless its last argument is false.
  EXPECT_TRUE(Physics::isLineClear(*game, {0, 1, 0}, {4, 1, 0})) << "a trigger does not block a line of sight";
  EXPECT_TRUE(Physics::linecast(*game, {0, 1, 0}, {4, 1, 0}));
  EXPECT_FALSE(Physics::linecast(*game, {0, 1, 0}, {4, 1, 0}, false));
  EXPECT_FALSE(Physics::isLineClear(*game, {0, 1, 0}, {6, 1, 0}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::linecast(*game, {0, 1, 0}, {6, 1, 0}, hit, false));
  EXPECT_EQ(hit.gameObject().name(), "Wall");
}

TEST_F(Yard, LevelGeometryMovedByGameCodeIsFoundWhereItNowIs) {
  object(*game, "Wall").transform().setPosition({10, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(*game, {0, 1, 0}, {1, 0, 0}, 100, hit, false));
  EXPECT_EQ(hit.gameObject().name(), "Wall") << "until the next step, where it was";
  // At least one physics step falls within two frames and takes the wall to x = 10. That is behind
  // the ball, so the ball becomes the first solid on the ray.
  game->runFrames(2);
  ASSERT_TRUE(Physics::raycast(*game, {0, 1, 0}, {1, 0, 0}, 100, hit, false));
  EXPECT_EQ(hit.gameObject().name(), "Ball");

  // Position and size change together: 6 − 1.5 puts the near face at 4.5. With only the move
  // applied it would be at 5.5, with only the new size at 8.5 and hidden by the ball.
  object(*game, "Wall").transform().setPosition({6, 1, 0});
  object(*game, "Wall").getComponent<BoxCollider>()->size = {3, 2, 4};
  // Brings both changes into the physics world at once, in place of waiting for a step.
  Physics::syncTransforms(*game);
  ASSERT_TRUE(Physics::raycast(*game, {0, 1, 0}, {1, 0, 0}, 100, hit, false));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(Yard, AnIgnoredPairLetsThePlayerWalkThroughAndOutlastsSwitchingOff) {
  GameObject& player = game->createObject("Player");
  player.transform().setPosition({3, 0, 0});
  auto* controller = player.addComponent<CharacterController>();
  controller->radius = 0.4f;
  // Raises the capsule above the object's origin, so the object's position is at the player's feet
  // and y = 0 means standing on the floor.
  controller->center = {0, 1, 0};
  Collider* wall = colliderOf("Wall");
  Physics::ignoreCollision(*game, *controller, *wall);
  wall->gameObject().setActive(false);
  wall->gameObject().setActive(true);
  // Asked with the two colliders in the opposite order from the call that set it: the pair has no
  // first or second. The wall has been off and on again in between, which must not clear the
  // entry.
  EXPECT_TRUE(Physics::getIgnoreCollision(*game, *wall, *controller));
  for (int i = 0; i < 40; ++i) controller->Move({0.1f, -0.05f, 0});
  // The full 40 · 0.1 = 4 m from x = 3. At x = 7 the capsule reaches to 7.4, just short of the
  // ball at 7.5, so nothing else shortens the walk.
  EXPECT_NEAR(player.transform().position().x, 7, 1e-3f) << "straight through the wall";

  // Lifted while the player is clear of the wall, on its far side, so the way back is an ordinary
  // approach that ends at the face, 5.5, plus the radius.
  Physics::ignoreCollision(*game, *controller, *wall, false);
  for (int i = 0; i < 40; ++i) controller->Move({-0.1f, -0.05f, 0});
  EXPECT_NEAR(player.transform().position().x, 5.5f + 0.4f, 0.03f) << "stopped by it again";
}

}  // namespace
