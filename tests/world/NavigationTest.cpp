// Navigation agents on the mesh built from a scene's level geometry when the scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WorldTestKit.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/NavigationSystem.h"

using namespace engine;
using namespace worldtest;

namespace {

// A 30 m floor split by a 16 m wall along Z at x = 0; a closed pen around (8, 0, 8); the agent
// starts at (−5, 0, 0).
class Walled : public ::testing::Test {
 protected:
  void SetUp() override {
    // The four pen walls are 5 m long but stand only 4 m apart, so they overlap at the corners and
    // leave no gap. The floor inside the pen is walkable yet cut off from the rest.
    content.scene("Walled", "[" + floorObject(1, 15) + ", " + boxObject(2, "Wall", {0, 1, 0}, {1, 2, 16}) + ", " +
                                boxObject(3, "PenN", {8, 1, 10}, {5, 2, 0.5f}) + ", " +
                                boxObject(4, "PenS", {8, 1, 6}, {5, 2, 0.5f}) + ", " +
                                boxObject(5, "PenE", {10, 1, 8}, {0.5f, 2, 5}) + ", " +
                                boxObject(6, "PenW", {6, 1, 8}, {0.5f, 2, 5}) + R"(,
      {"id": 7, "name": "Civilian", "position": [-5, 0, 0], "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 4, "stoppingDistance": 0.5}}]}])");
    game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Walled"));
    agent = object(*game, "Civilian").getComponent<NavMeshAgent>();
  }

  Vec3 at() const { return agent->transform().position(); }
  // Leaves out the height, because an agent's y may differ a little from the floor's and would
  // distort the comparison with goals given at y = 0.
  float flatDistance(Vec3 a, Vec3 b) const { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

  enginetest::TempContent content;
  std::unique_ptr<Engine> game;
  NavMeshAgent* agent = nullptr;
};

TEST_F(Walled, TheMeshIsBuiltWhenTheSceneLoads) {
  const physics::NavMesh* mesh = NavigationSystem::of(*game).mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->isReachable({-5, 0, 0}, {5, 0, 0})) << "around the wall";
  // The search goes 0.3 m sideways from the middle of a wall that is 0.5 m thick on either side,
  // so all it covers is blocked ground and the result must be empty.
  EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, {0.3f, 1, 0.3f})) << "no floor under the wall";
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(Walled, AnAgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  const Vec3 goal{5, 0, 0};
  ASSERT_TRUE(agent->SetDestination(goal));
  // lastRemaining starts huge so that the first sample passes whatever the length of the path.
  float widest = 0, lastRemaining = 1e9f, fastest = 0;
  // The way round the wall is about 19 m, close to 5 s at 4 m/s. The limit of 600 frames, or 10 s,
  // keeps an agent that never arrives from looping forever.
  for (int frame = 0; frame < 600 && !agent->hasArrived(); ++frame) {
    game->tick(kFrame);
    widest = std::max(widest, std::abs(at().z));
    fastest = std::max(fastest, glm::length(agent->velocity()));
    // Sampled every half second instead of every frame, so small corrections do not count as going
    // backwards. Once the path is gone the remaining distance says nothing about progress, so
    // those frames are skipped.
    if (frame % 30 == 29 && agent->hasPath()) {
      EXPECT_LT(agent->remainingDistance(), lastRemaining) << "frame " << frame;
      lastRemaining = agent->remainingDistance();
    }
  }
  game->runFrames(60);  // brakes to a halt
  // The wall ends at z = ±8, so a path that passes it has to swing out further than that; a
  // smaller value would mean the agent went through.
  EXPECT_GT(widest, 8) << "went round the end of the wall";
  EXPECT_LE(flatDistance(at(), goal), 0.5f + 0.1f);
  EXPECT_NEAR(fastest, 4, 0.2f) << "at its speed";
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  EXPECT_NEAR(at().y, 0, 0.21f) << "on the floor";
}

TEST_F(Walled, AnUnreachableDestinationLeavesTheAgentStanding) {
  for (const Vec3 goal : {Vec3{8, 0, 8}, Vec3{-5, 40, 0}, Vec3{50, 0, 0}}) {  // in the pen, in the air, off the floor
    SCOPED_TRACE(::testing::Message() << goal.x << " " << goal.y << " " << goal.z);
    // The same agent is used for all three goals, so its place is read anew in each pass and every
    // refusal is measured by itself.
    const Vec3 start = at();
    EXPECT_FALSE(agent->SetDestination(goal));
    game->runFrames(60);
    EXPECT_LT(flatDistance(at(), start), 0.01f);
    EXPECT_FALSE(agent->hasPath());
    // Without a path the remaining distance is zero, so zero alone does not mean that a
    // destination was reached.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
  }
}

TEST_F(Walled, AStoppedAgentHaltsKeepingItsPathAndGoesOnWhenLetGo) {
  // 10 m along the agent's own side of the wall. Half a second covers 2 m at most, so it is still
  // under way when it is stopped.
  ASSERT_TRUE(agent->SetDestination({-5, 0, 10}));
  game->runFrames(30);
  agent->isStopped = true;  // assigned as game code does; applied at the next agent step
  game->runFrames(60);
  // Taken after a second of braking, so the comparison looks at standing still and not at the
  // distance needed to stop.
  const Vec3 held = at();
  game->runFrames(30);
  EXPECT_LT(flatDistance(at(), held), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  agent->isStopped = false;
  // 4 s at 4 m/s would cover 16 m, more than the whole path, so the agent has time to finish
  // without a new SetDestination.
  game->runFrames(240);
  EXPECT_LT(flatDistance(at(), {-5, 0, 10}), 0.1f);
}

TEST_F(Walled, MovingTheObjectOrWarpingPutsTheAgentThere) {
  ASSERT_TRUE(agent->SetDestination({-5, 0, 10}));
  game->runFrames(10);
  agent->transform().setPosition({-10, 0, -5});  // placed by game code: the walk goes on from there
  game->runFrames(5);
  // Five frames at 4 m/s are about 0.33 m, so within 0.5 m of the new place means that the agent
  // walks on from there and was not drawn back to its old position.
  EXPECT_LT(flatDistance(at(), {-10, 0, -5}), 0.5f);
  EXPECT_TRUE(agent->hasPath());

  // The target is on the other side of the wall. The position is checked without a frame in
  // between, so Warp itself has to move the object.
  ASSERT_TRUE(agent->Warp({5, 0, -5}));
  EXPECT_LT(flatDistance(at(), {5, 0, -5}), 0.01f);
  EXPECT_FALSE(agent->hasPath()) << "a warp drops the path";
}

}  // namespace
