// Character controllers: grounded on floors, blocked by walls, moving their objects and what
// rides on them.
#include <gtest/gtest.h>

#include "WorldTestKit.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Physics.h"

using namespace engine;
using namespace worldtest;

namespace {

class ControllerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wall's near face is at x = 3 − 0.5 = 2.5. Visor is a second collider on a child of the
    // player, 0.3 m in front of its axis, and has no body of its own.
    content.scene("Yard", "[" + floorObject(1) + ", " + boxObject(2, "Wall", {3, 1, 0}, {1, 2, 10}) + ", " +
                              playerObject(3, {0, 0, 0}, {0, 0, 0}) + R"(,
      {"id": 4, "name": "Visor", "parent": 3, "position": [0, 1.7, 0.3],
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}}]}])");
    game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Yard"));
    player = object(*game, "Player").getComponent<CharacterController>();
  }

  enginetest::TempContent content;
  std::unique_ptr<Engine> game;
  // Points into a component of game, so it is usable only as long as that engine and the Player
  // object exist.
  CharacterController* player = nullptr;
};

TEST_F(ControllerScene, IsGroundedOnTheFloorAndNotInTheAir) {
  // The floor blocks the downward move, and that is what yields Below. A controller learns about
  // the ground from its moves, so the grounded state is read after one.
  EXPECT_TRUE(hasFlag(player->Move({0, -0.1f, 0}), CollisionFlags::Below));
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(player->transform().position().y, 0, 0.02f) << "it stands on the floor, not in it";

  player->transform().setPosition({0, 5, 0});  // placed by game code: the capsule goes along
  EXPECT_EQ(player->Move({0, -0.1f, 0}), CollisionFlags::None);
  EXPECT_FALSE(player->isGrounded());
  // The full 0.1 m was travelled from the new place: 5 − 0.1 = 4.9. A capsule left behind on the
  // floor would have been blocked instead.
  EXPECT_NEAR(player->transform().position().y, 4.9f, 1e-4f);
}

TEST_F(ControllerScene, StopsAtAWallAndSaysItTouchedASide) {
  CollisionFlags flags = CollisionFlags::None;
  // 50 moves ask for 5 m, far past the wall, so the last ones press against it and flags holds the
  // result of the final move. The small downward part keeps the player in touch with the floor.
  for (int i = 0; i < 50; ++i) flags = player->Move({0.1f, -0.05f, 0});
  EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(player->isGrounded()) << "sideways moves on flat ground stay grounded";
  EXPECT_NEAR(player->transform().position().x, 3 - 0.5f - 0.4f, 0.03f) << "wall face minus radius";
}

TEST_F(ControllerScene, ClimbsLedgesUpToItsStepOffset) {
  // The box is 0.25 m high around y = 0.125, so its top is at 0.25, and it spans x = 1 to 2. A
  // step offset of 0.3 clears that height, one of 0.1 does not.
  GameObject& ledge = game->createObject("Ledge");
  ledge.transform().setPosition({1.5f, 0.125f, -3});
  ledge.addComponent<BoxCollider>()->size = {1, 0.25f, 2};
  Physics::syncTransforms(*game);  // the new size, before the next step
  struct Case {
    float stepOffset;
    bool climbs;
  };
  for (const Case c : {Case{0.3f, true}, Case{0.1f, false}}) {
    SCOPED_TRACE(c.stepOffset);
    player->stepOffset = c.stepOffset;  // assigned at run time: the next move uses it
    // Puts the player back on the floor before the ledge, since the first pass leaves it standing
    // on top.
    player->transform().setPosition({0, 0, -3});
    // 2 m in all, which ends near x = 2 when the ledge is climbed, so the player is still above it
    // when its height is read.
    for (int i = 0; i < 20; ++i) player->Move({0.1f, -0.1f, 0});
    if (c.climbs) {
      EXPECT_NEAR(player->transform().position().y, 0.25f, 0.02f);
      EXPECT_GT(player->transform().position().x, 1.5f);
    } else {
      EXPECT_NEAR(player->transform().position().y, 0, 0.02f);
      // The bottom sphere has its centre 0.4 m up and touches the edge at x = 1, y = 0.25. The
      // horizontal gap is √(0.4² − 0.15²) ≈ 0.37, hence x ≈ 0.63.
      EXPECT_NEAR(player->transform().position().x, 0.63f, 0.02f) << "its round bottom against the ledge's edge";
    }
  }
}

TEST_F(ControllerScene, CollidersOnItsObjectAndChildrenGoWhereItGoes) {
  for (int i = 0; i < 10; ++i) player->Move({0, -0.1f, -0.3f});  // 3 m back
  // Move shifts the controller at once, but Visor's collider is brought to its new place by the
  // step, so the rays are cast after a tick.
  game->tick(kFrame);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(*game, {0, 1.7f, -10}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider, object(*game, "Player").getComponent<CharacterController>()) << "the capsule first";
  // From the front the ray meets Visor first: its centre is at −3 + 0.3 = −2.7 and its surface 0.1
  // nearer, at −2.6. From behind, the capsule hides it.
  ASSERT_TRUE(Physics::raycast(*game, {0, 1.7f, 10}, {0, 0, -1}, 20, hit));
  EXPECT_EQ(hit.gameObject().name(), "Visor");
  EXPECT_NEAR(hit.point.z, -3 + 0.3f + 0.1f, 0.01f);
}

TEST_F(ControllerScene, RidesAlongWhenItsParentMoves) {
  GameObject& platform = game->createObject("Platform");
  // The player takes part only through its parent here: no Move is called, and its world position
  // changes because the platform's does.
  player->transform().setParent(&platform.transform());
  platform.transform().setPosition({0, 0, -4});
  game->tick(kFrame);  // the step takes the capsule to where its object now is
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(*game, {-5, 1, -4}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.collider, player);
  // The ray runs along X through the capsule's axis at z = −4, so it hits at the radius, x = −0.4.
  // A capsule still at z = 0 would be missed altogether.
  EXPECT_NEAR(hit.point.x, -0.4f, 0.01f);
}

}  // namespace
