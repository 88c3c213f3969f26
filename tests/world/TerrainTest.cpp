// Terrain from a height map: the ground a character controller stands on and the navigation mesh
// agents walk are the height map's surface, and SampleHeight reads the same surface.
#include <gtest/gtest.h>

#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "WorldTestKit.h"
#include "engine/world/CharacterController.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/NavigationSystem.h"
#include "engine/world/Terrain.h"

using namespace engine;
using namespace worldtest;

namespace {

// A ramp: the map brightens evenly from black (x = 0) to white (x = 20 m), 4 m high, so the ground
// is y = 0.2 (x − corner) everywhere, worked out by hand. The terrain's corner is at (−10, 0, −10).
class Ramp : public ::testing::Test {
 protected:
  void SetUp() override {
    unsigned char pixels[17 * 17 * 3];
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x)
        for (int c = 0; c < 3; ++c) pixels[(y * 17 + x) * 3 + c] = static_cast<unsigned char>(x * 255 / 16);
    stbi_write_png((content.dir() + "/ramp.png").c_str(), 17, 17, 3, pixels, 17 * 3);
    content.scene("Ramp", R"([
      {"id": 1, "name": "Ground", "position": [-10, 0, -10], "components": [
        {"type": "Terrain", "fields": {"heightMap": "ramp.png", "size": [20, 4, 20], "resolution": 16,
                                       "lowTexture": "", "midTexture": "", "highTexture": "", "steepTexture": "", "bakedSize": 16}}]},
      )" + playerObject(2, {-6, 3, -5}, {1.5f, -4, 0}) + R"(,
      {"id": 3, "name": "Walker", "position": [-7, 0.7, 5], "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 3, "stoppingDistance": 0.3}}]}])");
    game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Ramp"));
    terrain = object(*game, "Ground").getComponent<Terrain>();
  }

  static float ground(float x) { return 0.2f * (x + 10); }

  enginetest::TempContent content;
  std::unique_ptr<Engine> game;
  Terrain* terrain = nullptr;
};

TEST_F(Ramp, SampleHeightReadsTheMapAndHoldsItsFootOutside) {
  struct Case {
    Vec3 at;
    float expected;
  } cases[] = {{{-10, 9, 0}, 0}, {{0, 9, 3}, 2}, {{7.5f, -3, -8}, 3.5f}, {{10, 0, 10}, 4}, {{-30, 0, 0}, 0}, {{40, 0, 0}, 4}};
  // Within the map's 8-bit steps: 4 m / 255.
  for (const Case& c : cases) EXPECT_NEAR(terrain->SampleHeight(c.at), c.expected, 0.02f) << c.at.x << ", " << c.at.z;
  EXPECT_TRUE(terrain->walkable);
  EXPECT_TRUE(terrain->isInWorld());
}

TEST_F(Ramp, ACharacterControllerLandsOnTheGroundAndWalksUpIt) {
  GameObject& player = object(*game, "Player");
  for (int frame = 0; frame < 240; ++frame) {
    game->tick(kFrame);
    if (frame >= 60) {  // landed (pressed down) and walking uphill along +X
      const Vec3 at = player.transform().position();
      ASSERT_NEAR(at.y, ground(at.x), 0.12f) << "frame " << frame << " at x " << at.x;
    }
  }
  EXPECT_GT(player.transform().position().x, -6.0f + 3.0f) << "it walked";
  EXPECT_TRUE(player.getComponent<CharacterController>()->isGrounded());
}

TEST_F(Ramp, TheNavigationMeshLiesOnTheGroundAndAnAgentClimbsIt) {
  const physics::NavMesh* mesh = NavigationSystem::of(*game).mesh();
  ASSERT_NE(mesh, nullptr);
  for (float x : {-8.0f, 0.0f, 8.0f}) {
    const auto point = mesh->nearestPoint({x, 5, 0}, {0.5f, 10, 0.5f});
    ASSERT_TRUE(point) << x;
    EXPECT_NEAR(point->y, ground(x), 0.3f) << "mesh height at x " << x;
  }
  auto* agent = object(*game, "Walker").getComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination({7, ground(7), 5}));
  for (int frame = 0; frame < 600 && !agent->hasArrived(); ++frame) game->tick(kFrame);
  ASSERT_TRUE(agent->hasArrived());
  const Vec3 at = agent->transform().position();
  EXPECT_NEAR(at.y, terrain->SampleHeight(at), 0.3f) << "standing on the ground up the slope";
  EXPECT_GT(at.y, 3.0f);
}

TEST_F(Ramp, AMissingHeightMapGivesFlatGroundAndSaysSo) {
  terrain->heightMap = "nothing-here.png";
  EXPECT_FLOAT_EQ(terrain->SampleHeight({5, 0, 5}), 0.0f);
  EXPECT_NE(game->log().lines().back().text.find("nothing-here.png"), std::string::npos);
  terrain->heightMap = "../outside.png";
  EXPECT_FLOAT_EQ(terrain->SampleHeight({5, 0, 5}), 0.0f);
  EXPECT_NE(game->log().lines().back().text.find("inside content"), std::string::npos);
}

// A scene loaded again stands on the ground built the first time, until the height map is
// written anew: then the new map is read. A ground that could not be read says so every time.
TEST_F(Ramp, AGroundLoadedAgainIsTheSameUntilItsMapChangesAndAProblemIsToldEachTime) {
  ASSERT_TRUE(game->loadSceneNow("Ramp"));
  Terrain* again = object(*game, "Ground").getComponent<Terrain>();
  EXPECT_NEAR(again->SampleHeight({10, 0, 0}), 4, 0.02f);

  unsigned char pixels[17 * 17 * 3];
  for (int i = 0; i < 17 * 17; ++i)
    for (int c = 0; c < 3; ++c) pixels[i * 3 + c] = static_cast<unsigned char>(255 - (i % 17) * 255 / 16);
  stbi_write_png((content.dir() + "/ramp.png").c_str(), 17, 17, 3, pixels, 17 * 3);
  ASSERT_TRUE(game->loadSceneNow("Ramp"));
  again = object(*game, "Ground").getComponent<Terrain>();
  EXPECT_NEAR(again->SampleHeight({10, 0, 0}), 0, 0.02f) << "the map as it was written last";
  EXPECT_NEAR(again->SampleHeight({-10, 0, 0}), 4, 0.02f);

  for (int load = 0; load < 2; ++load) {
    terrain = object(*game, "Ground").getComponent<Terrain>();
    terrain->heightMap = "nothing-here.png";
    terrain->SampleHeight({5, 0, 5});
    EXPECT_NE(game->log().lines().back().text.find("nothing-here.png"), std::string::npos) << "load " << load;
    game->log().info("-");
    ASSERT_TRUE(game->loadSceneNow("Ramp"));
  }
}

}  // namespace
