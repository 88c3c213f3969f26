// Navigation meshes built from the physics world's static colliders, and agents walking them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "SceneHelpers.h"
#include "engine/physics/NavCrowd.h"
#include "engine/physics/NavMeshBuilder.h"

namespace engine::physics {
namespace {

using namespace testing;

// Builds one walled level, turns its static geometry into a navigation mesh and sends agents
// across it. The mesh is built once per test suite and shared, while each test has its own crowd,
// so agents do not carry over. The usual order is addAgent, setDestination, then many update calls
// of kFrame seconds, after which position and path state are checked. Other tests query the mesh
// directly or compare separately built ones.
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec3 kRoomCenter{10, 0, 10};

// A 30 m floor, a 16 m wall across the middle (z = 0), a closed room around (10, 10), a trigger
// zone and a loose crate, which are not obstacles.
std::unique_ptr<NavMesh> buildLevel(unsigned threads = 0) {
  // The world ends with this function while the mesh is returned, so the mesh has to stand on its
  // own.
  PhysicsWorld world;
  addFloor(world, 15);
  addStaticBox(world, {0, 1.5f, 0}, {8, 1.5f, 0.5f});
  for (Vec3 side : {Vec3(0, 0, 3), Vec3(0, 0, -3), Vec3(3, 0, 0), Vec3(-3, 0, 0)}) {
    // Walls offset in x are thin in x, the others thin in z. Their half length of 3.25 reaches the
    // outer faces of the neighbouring walls (3 + 0.25), so the corners overlap and leave no gap.
    Vec3 half = side.x != 0 ? Vec3(0.25f, 1.5f, 3.25f) : Vec3(3.25f, 1.5f, 0.25f);
    addStaticBox(world, kRoomCenter + side + Vec3(0, 1.5f, 0), half);
  }
  addStaticBox(world, {-10, 1, 10}, {2, 1, 2});                   // a solid block
  addStaticBox(world, {0, 1, -10}, {3, 1, 3}, /*trigger=*/true);  // not an obstacle
  addBall(world, {5, 0.5f, -10});                                 // bodies are not either
  NavBuildSettings settings;
  settings.threads = threads;
  settings.tileSize = 48;  // several tiles, so paths cross tile borders
  return NavMeshBuilder(settings).build(world.navigationGeometry());
}

class NavigationTest : public ::testing::Test {
 protected:
  // The fixture's static pointer takes ownership here and TearDownTestSuite deletes it. A derived
  // parameterised suite runs this pair again for itself, so it gets its own mesh.
  static void SetUpTestSuite() { mesh = buildLevel().release(); }
  static void TearDownTestSuite() { delete mesh; }

  void runFor(float seconds) {
    // The conversion to int cuts off any fraction, so the simulated time can fall short by up to
    // one frame.
    for (int i = 0; i < int(seconds / kFrame); ++i) crowd.update(kFrame);
  }

  static NavMesh* mesh;
  // Built anew with each test's fixture, after SetUpTestSuite has set mesh.
  NavCrowd crowd{*mesh};
};

NavMesh* NavigationTest::mesh = nullptr;

TEST_F(NavigationTest, MeshCoversTheFloorButNotObstaclesOrTheirInsides) {
  EXPECT_GT(mesh->tileCount(), 1);
  ASSERT_TRUE(mesh->nearestPoint({0, 0, -6}));
  EXPECT_NEAR(mesh->nearestPoint({0, 0, -6})->y, 0.0f, 0.01f) << "agents stand on the floor, not above it";
  // The point is 2 m from the nearest side of the block. An empty result shows both that there is
  // no mesh inside and that the search does not reach out to the floor around it.
  EXPECT_FALSE(mesh->nearestPoint({-10, 0, 10})) << "the block is solid, not hollow";
  EXPECT_FALSE(mesh->nearestPoint({0, 0, 40})) << "off the floor";
  EXPECT_TRUE(mesh->isReachable({0, 0, -6}, {0, 0, -10})) << "through the trigger zone";
  EXPECT_TRUE(mesh->isReachable({0, 0, -6}, {5, 0, -10})) << "past the crate";
  EXPECT_FALSE(mesh->isReachable({0, 0, -6}, kRoomCenter));
}

TEST_F(NavigationTest, PathGoesAroundTheWall) {
  auto corners = mesh->findPath({0, 0, -6}, {0, 0, 6});
  // Start and goal lie on opposite sides of the wall, so there must be at least one turn between
  // the two end points.
  ASSERT_GE(corners.size(), 3u);
  bool rounded = false;
  // The wall ends at x = 8 on either side, and a corner has to keep at least 0.4 m clear of it for
  // the agent's body.
  for (const Vec3& c : corners) rounded = rounded || std::abs(c.x) >= 8.4f;
  EXPECT_TRUE(rounded);
  EXPECT_TRUE(mesh->findPath({0, 0, -6}, kRoomCenter).empty());
}

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  AgentParams params;
  params.stoppingDistance = 1.5f;
  AgentId agent = crowd.addAgent({0, 0, -6}, params);
  ASSERT_TRUE(crowd.isOnMesh(agent));
  ASSERT_TRUE(crowd.setDestination(agent, {0, 0, 6}));
  // Asked before the first update, when the request has been accepted but not yet worked on.
  EXPECT_TRUE(crowd.pathPending(agent));
  for (int i = 0; i < int(15.0f / kFrame); ++i) {
    crowd.update(kFrame);
    Vec3 p = crowd.position(agent);
    // The wall fills z -0.5 to 0.5. Within a slightly wider band the agent may only be beyond the
    // wall's ends, so a shortcut through it fails in the frame where it happens.
    if (std::abs(p.z) < 1.0f) {
      ASSERT_GT(std::abs(p.x), 8.0f) << "walked through the wall";
    }
  }
  Vec3 end = crowd.position(agent);
  float left = glm::length(end - Vec3(0, 0, 6));
  EXPECT_LE(left, 1.5f);
  EXPECT_GT(left, 0.5f) << "it stops at its stopping distance, not at the point";
  EXPECT_TRUE(crowd.hasArrived(agent));
  // Arriving does not discard the path: hasPath and hasArrived are true together.
  EXPECT_TRUE(crowd.hasPath(agent));
  EXPECT_LE(crowd.remainingDistance(agent), 1.5f);
  EXPECT_LT(glm::length(crowd.velocity(agent)), 0.05f);
}

class UnreachableTest : public NavigationTest, public ::testing::WithParamInterface<Vec3> {};

TEST_P(UnreachableTest, AgentStandsWhereItIsAndSaysSo) {
  AgentId agent = crowd.addAgent({0, 0, -6});
  Vec3 start = crowd.position(agent);
  // The refusal comes from the call itself, and the status is already set before any update runs.
  EXPECT_FALSE(crowd.setDestination(agent, GetParam()));
  EXPECT_EQ(crowd.pathStatus(agent), PathStatus::Unreachable);
  runFor(3);
  EXPECT_LT(glm::length(crowd.position(agent) - start), 1e-3f);
  EXPECT_FALSE(crowd.hasPath(agent));
  EXPECT_FALSE(crowd.pathPending(agent));
}

INSTANTIATE_TEST_SUITE_P(Destinations, UnreachableTest,
                         ::testing::Values(Vec3(0, 0, 40) /* off the mesh */, kRoomCenter /* walled in */));

TEST_F(NavigationTest, UnreachableDestinationStopsAWalkingAgent) {
  AgentId agent = crowd.addAgent({0, 0, -6});
  crowd.setDestination(agent, {-12, 0, -12});
  runFor(1);
  // Makes sure the agent is really moving, since otherwise standing still afterwards would prove
  // nothing.
  ASSERT_GT(glm::length(crowd.velocity(agent)), 1.0f);
  // A refused destination also cancels the earlier one, so the agent does not carry on towards the
  // old goal.
  EXPECT_FALSE(crowd.setDestination(agent, kRoomCenter));
  Vec3 there = crowd.position(agent);
  runFor(1);
  EXPECT_LT(glm::length(crowd.position(agent) - there), 1e-3f);
}

TEST_F(NavigationTest, StoppedAgentHaltsAndGoesOnWhenReleased) {
  AgentId agent = crowd.addAgent({-12, 0, -12});
  crowd.setDestination(agent, {12, 0, -12});
  runFor(1);
  crowd.setStopped(agent, true);
  runFor(1);
  // Taken a second after the stop, so the distance used for braking is not counted as drift.
  Vec3 held = crowd.position(agent);
  runFor(1);
  EXPECT_LT(glm::length(crowd.position(agent) - held), 1e-3f);
  EXPECT_TRUE(crowd.hasPath(agent));
  // No new destination is given; the agent must continue on the path it kept while stopped.
  crowd.setStopped(agent, false);
  runFor(10);
  EXPECT_LT(glm::length(crowd.position(agent) - Vec3(12, 0, -12)), 0.1f);
}

TEST_F(NavigationTest, FollowerKeepsUpWithADestinationMovedEveryFrame) {
  AgentParams params;
  params.stoppingDistance = 1.0f;
  AgentId follower = crowd.addAgent({0, 0, 5}, params);
  Vec3 target{-6, 0, 10};
  for (int i = 0; i < int(6.0f / kFrame); ++i) {
    // The target moves at 2 m/s and covers its 12 m in the 6 s of the loop. Setting a destination
    // every frame must not keep the agent from making progress.
    target.x = std::min(6.0f, target.x + 2.0f * kFrame);
    ASSERT_TRUE(crowd.setDestination(follower, target));
    crowd.update(kFrame);
  }
  // The stopping distance of 1 m plus 0.1 m of lag behind the moving target.
  EXPECT_LE(glm::length(crowd.position(follower) - target), 1.1f);
}

TEST_F(NavigationTest, WarpPlacesOnTheMeshAndDropsThePath) {
  AgentId agent = crowd.addAgent({0, 0, -6});
  crowd.setDestination(agent, {0, 0, 6});
  EXPECT_FALSE(crowd.warp(agent, {0, 0, 40}));
  // The point lies 0.5 m above the floor, and the check below expects the agent near y = 0, so
  // warp has to place it on the mesh.
  ASSERT_TRUE(crowd.warp(agent, {5, 0.5f, 5}));
  EXPECT_LT(glm::length(crowd.position(agent) - Vec3(5, 0, 5)), 0.25f);
  EXPECT_EQ(crowd.pathStatus(agent), PathStatus::None);
  // A second of updates shows that the destination set before the warp is not resumed.
  runFor(1);
  EXPECT_LT(glm::length(crowd.position(agent) - Vec3(5, 0, 5)), 0.25f);

  // Adding an agent off the mesh still gives a usable id; isOnMesh tells that it was not placed,
  // and destinations are refused.
  AgentId lost = crowd.addAgent({0, 0, 40});
  EXPECT_FALSE(crowd.isOnMesh(lost));
  EXPECT_FALSE(crowd.setDestination(lost, {0, 0, -6}));
}

TEST(NavMeshBuild, SameMeshWhateverTheNumberOfThreads) {
  auto one = buildLevel(1);
  auto many = buildLevel(4);
  EXPECT_EQ(one->polygonCount(), many->polygonCount());
  auto a = one->findPath({-12, 0, -12}, {-6, 0, 12});
  auto b = many->findPath({-12, 0, -12}, {-6, 0, 12});
  ASSERT_FALSE(a.empty());
  // Exact equality of the corners, so the work split between threads must not change even their
  // rounding.
  EXPECT_EQ(a, b);
}

TEST(NavMeshBuild, RejectsBadSettingsAndCopesWithNoFloor) {
  NavBuildSettings bad;
  bad.cellSize = 0;
  // Settings are checked by the constructor, before there is any geometry to build from.
  EXPECT_THROW(NavMeshBuilder{bad}, std::invalid_argument);
  // Building from nothing gives a real mesh with no polygons and not a null pointer, so a crowd
  // can still be created on it.
  auto empty = NavMeshBuilder().build({});
  EXPECT_EQ(empty->polygonCount(), 0);
  NavCrowd crowd(*empty);
  AgentId agent = crowd.addAgent({0, 0, 0});
  EXPECT_FALSE(crowd.isOnMesh(agent));
}

}  // namespace
}  // namespace engine::physics
