/*
 * Counts the campaign levels by parsing the gameplay scene's JSON and measuring the level array of
 * the first GamePlay component it meets.
 */
#include "menus/CampaignLevels.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/Json.h"

namespace torvane {

namespace {

// The level table of the gameplay scene's file: the entries of its mission controller's `level`.
int levelTableLength(engine::Engine& engine) {
  const auto path = engine.scenePath("GameplayScene");
  if (!path) return 0;
  std::ifstream in(*path, std::ios::binary);
  try {
    const engine::Json scene = engine::Json::parse(in);
    for (const engine::Json& object : scene.at("objects"))
      for (const engine::Json& component : object.value("components", engine::Json::array()))
        if (component.value("type", "") == "GamePlay") return static_cast<int>(component.at("fields").at("level").size());
  } catch (const engine::Json::exception& e) {
    engine.log().error("the level table of " + *path + " cannot be read: " + e.what());
  }
  // Reached with no GamePlay component in the scene, or after a logged parse or key error; the
  // caller sees 0 in both cases.
  return 0;
}

}  // namespace

int campaignLevelCount(engine::Engine& engine) { return levelTableLength(engine); }

}  // namespace torvane
