// Two runs of a busy scene end in the same state, bit for bit.
#include <gtest/gtest.h>

#include <string>

#include "WorldTestKit.h"
#include "engine/Driver.h"
#include "engine/world/NavMeshAgent.h"

using namespace engine;
using namespace worldtest;

namespace {

// A pile of boxes and balls falling on each other, a walker crossing a trigger and two agents
// crossing each other's way around a wall.
std::string busyScene() {
  std::string objects = floorObject(1, 20) + ", " + boxObject(2, "Wall", {0, 1, 4}, {6, 2, 1}) + ", " +
                        boxObject(3, "Zone", {0, 1, -6}, {3, 2, 3}, R"(, "isTrigger": true)") + ", " +
                        playerObject(4, {-6, 0, -6}, {3, -1, 0.2f});
  int id = 10;
  for (int i = 0; i < 24; ++i, ++id) {
    const std::string at = "[" + std::to_string(-1.5f + (i % 4)) + ", " + std::to_string(2 + i * 0.7f) + ", " +
                           std::to_string(0.3f * (i % 3)) + "]";
    const std::string shape = i % 2 ? R"({"type": "SphereCollider", "fields": {"radius": 0.4}})"
                                    : R"({"type": "BoxCollider", "fields": {"size": [0.8, 0.5, 0.9]}})";
    objects += R"(, {"id": )" + std::to_string(id) + R"(, "name": "Piece)" + std::to_string(i) + R"(", "position": )" +
               at + R"(, "rotation": [10, )" + std::to_string(i * 17) + R"(, 5], "components": [)" + shape +
               R"(, {"type": "Rigidbody", "fields": {"mass": )" + std::to_string(1 + i % 3) + "}}]}";
  }
  objects += R"(, {"id": 50, "name": "A", "position": [-4, 0, 8], "components": [{"type": "NavMeshAgent"}]})";
  objects += R"(, {"id": 51, "name": "B", "position": [4, 0, 8], "components": [{"type": "NavMeshAgent"}]})";
  return "[" + objects + "]";
}

std::uint64_t runOnce(const enginetest::TempContent& content) {
  auto game = content.engine();
  EXPECT_TRUE(game->loadSceneNow("Busy"));
  game->tick(kFrame);
  object(*game, "A").getComponent<NavMeshAgent>()->SetDestination({4, 0, 0});
  object(*game, "B").getComponent<NavMeshAgent>()->SetDestination({-4, 0, 0});
  game->runFrames(300);
  return hashSceneState(*game);
}

TEST(Determinism, TwoRunsOfTheSameSceneEndInTheSameState) {
  enginetest::TempContent content;
  content.scene("Busy", busyScene());
  const std::uint64_t first = runOnce(content);
  EXPECT_EQ(runOnce(content), first);

  auto idle = content.engine();  // the same scene left standing ends elsewhere
  ASSERT_TRUE(idle->loadSceneNow("Busy"));
  idle->runFrames(301);
  EXPECT_NE(hashSceneState(*idle), first);
}

}  // namespace
