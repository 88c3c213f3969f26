// Ray casts, line tests and sphere overlaps find exactly what they should.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "SceneHelpers.h"

namespace engine::physics {
namespace {

using namespace testing;

// Along the ray from (0, 1, 0) towards +z: box A, a trigger T, box B.
class QueryTest : public ::testing::Test {
 protected:
  // The boxes cover z 4.5 to 5.5, 7 to 8 and 9.5 to 10.5, all centred at the ray's height of 1.
  // They are created in the order floor, a, t, b, which is the id order the overlap tests expect.
  QueryTest() {
    floor = addFloor(world);
    a = addStaticBox(world, {0, 1, 5}, {0.5f, 0.5f, 0.5f});
    t = addStaticBox(world, {0, 1, 7.5f}, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
    b = addStaticBox(world, {0, 1, 10}, {0.5f, 0.5f, 0.5f});
  }

  static std::vector<ColliderId> ids(const std::vector<RayHit>& hits) {
    std::vector<ColliderId> out;
    for (const auto& h : hits) out.push_back(h.collider);
    return out;
  }

  PhysicsWorld world;
  ColliderId floor, a, t, b;
  Vec3 origin{0, 1, 0};
  Vec3 forward{0, 0, 1};
};

TEST_F(QueryTest, NearestHitGivesPointNormalDistanceAndCollider) {
  auto hit = world.raycast(origin, forward * 3.0f);  // direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, a);
  // Distance is in world units along the ray, not in multiples of the direction: the vector of
  // length 3 still gives 4.5 and not 1.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::length(hit->point - Vec3(0, 1, 4.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

  EXPECT_FALSE(world.raycast(origin, forward, 4.4f)) << "beyond the limit";
  // A zero direction counts as no hit and does not throw.
  EXPECT_FALSE(world.raycast(origin, Vec3(0.0f)));
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0})->collider, floor);
}

TEST_F(QueryTest, AllHitsAreSortedAndSkipTriggersUnlessAsked) {
  // The floor is missing from the list because the ray runs parallel to it, 1 m above.
  EXPECT_EQ(ids(world.raycastAll(origin, forward)), (std::vector{a, b}));
  EXPECT_EQ(ids(world.raycastAll(origin, forward, kNoLimit, {.hitTriggers = true})), (std::vector{a, t, b}));
  // The limit of 8 lies between the trigger's front face at 7 and box b's at 9.5.
  EXPECT_EQ(ids(world.raycastAll(origin, forward, 8.0f, {.hitTriggers = true})), (std::vector{a, t}));
  auto fromInside = world.raycast({0, 1, 7}, forward, kNoLimit, {.hitTriggers = true});
  EXPECT_EQ(fromInside->collider, b) << "a ray starting inside a trigger does not hit it";
}

TEST_F(QueryTest, DisabledAndIgnoredNothingIsHit) {
  // A disabled collider disappears from ray casts and overlaps alike. No step is run between the
  // calls, so switching it off and on has to take effect at once.
  world.setColliderEnabled(a, false);
  EXPECT_EQ(world.raycast(origin, forward)->collider, b);
  EXPECT_TRUE(world.overlapSphere({0, 1, 5}, 0.2f).empty());
  world.setColliderEnabled(a, true);
  EXPECT_EQ(world.raycast(origin, forward)->collider, a);
}

TEST_F(QueryTest, LineIsClearOnlyWithNoSolidBetween) {
  // The segment ends at z = 4, half a metre before the box. The next one ends at 6, beyond its
  // back face, and so crosses it.
  EXPECT_TRUE(world.isLineClear(origin, {0, 1, 4}));
  EXPECT_FALSE(world.isLineClear(origin, {0, 1, 6}));
  EXPECT_TRUE(world.isLineClear({0, 1, 6}, {0, 1, 9})) << "triggers do not block";
  EXPECT_EQ(world.linecast({0, 1, 6}, {0, 1, 9}, {.hitTriggers = true})->collider, t);
}

TEST_F(QueryTest, OverlapSphereFindsTouchedCollidersInIdOrder) {
  // The near faces of a and b are both 2.0 m from the centre and the floor is 1 m below, so a
  // radius of 2.1 just touches all three. With 1.1 only the floor is left.
  EXPECT_EQ(world.overlapSphere({0, 1, 7.5f}, 2.1f), (std::vector{floor, a, b}));
  EXPECT_EQ(world.overlapSphere({0, 1, 7.5f}, 2.1f, {.hitTriggers = true}), (std::vector{floor, a, t, b}));
  EXPECT_EQ(world.overlapSphere({0, 1, 7.5f}, 1.1f), (std::vector{floor}));
  // The sphere's lowest point is 3 - 0.9 = 2.1, above both the boxes' tops at 1.5 and the floor.
  EXPECT_TRUE(world.overlapSphere({0, 3, 7.5f}, 0.9f).empty());
}

TEST_F(QueryTest, BodiesAndControllersAreFoundByTheirOwnColliders) {
  BodyDesc desc;
  desc.isKinematic = true;
  desc.pose.position = {3, 1, 0};
  BodyId body = world.createBody(desc);
  ColliderDesc left = boxDesc({0.25f, 0.25f, 0.25f}, false, 7);
  // Offsets are relative to the body at x = 3, so the two boxes sit at x = 2 and x = 4. The ray at
  // x = 4 can meet only the right one.
  left.center = {-1, 0, 0};
  ColliderDesc right = boxDesc({0.25f, 0.25f, 0.25f}, false, 8);
  right.center = {1, 0, 0};
  ColliderId l = world.attachCollider(body, left);
  ColliderId r = world.attachCollider(body, right);
  auto hit = world.raycast({4, 1, -3}, forward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, r);
  // User data belongs to the collider and not to the body, so a hit tells which part of a compound
  // body was struck.
  EXPECT_EQ(hit->userData, 8u);
  EXPECT_EQ(world.overlapSphere({2, 1, 0}, 0.3f), (std::vector{l}));

  ControllerId walker = world.createController({-3, 0.1f, 0}, walkerSettings(), 99);
  auto down = world.raycast({-3, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(down);
  // The ray comes down on the capsule's top at about 1.9 and must report the controller's
  // collider, not the floor below it.
  EXPECT_EQ(down->collider, world.controllerCollider(walker));
  EXPECT_EQ(down->userData, 99u);
}

TEST(Queries, MeshCollidersAreHitOnTheirTriangles) {
  PhysicsWorld world;
  auto ramp = std::make_shared<TriangleMesh>();
  // The two triangles form a rectangle that rises from y = 0 at x = -5 to y = 2 at x = 5. Both are
  // wound so that their normals point up.
  ramp->addTriangle({-5, 0, -5}, {-5, 0, 5}, {5, 2, 5});
  ramp->addTriangle({-5, 0, -5}, {5, 2, 5}, {5, 2, -5});
  ColliderDesc desc;
  desc.shape = Shape::triangleMesh(ramp);
  ColliderId mesh = world.createStaticCollider(desc, {{0, 1, 0}, Quat(1, 0, 0, 0)});
  auto hit = world.raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, mesh);
  // At x = 0 the ramp is 1 m high, and the collider's pose raises it by another 1 m. The ray falls
  // exactly on the diagonal shared by both triangles, so this also covers a hit on an edge.
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
  EXPECT_GT(hit->normal.y, 0.9f);

  ColliderDesc onBody;
  onBody.shape = Shape::triangleMesh(ramp);
  BodyId body = world.createBody({});
  // Triangle meshes are accepted for static colliders but refused on bodies.
  EXPECT_THROW(world.attachCollider(body, onBody), std::invalid_argument);
  // A box with a zero half extent has no volume and is refused at creation.
  EXPECT_THROW(world.createStaticCollider(boxDesc({0, 1, 1}), {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::physics
