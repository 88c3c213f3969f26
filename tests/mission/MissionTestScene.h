#pragma once
// The mission tests' gameplay scene: tests/mission/fixtures/MissionFixture.json (the controller with
// the game's real player, HUD, overlay and touch controls, five empty levels) in a throw-away content
// folder that borrows the real templates, styles, sounds, animators, clips, models and textures.
// Time runs in headless frames of 1/60 s on the game clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/TempContent.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "mission/GameOver.h"
#include "mission/GamePlay.h"
#include "touch/TouchControls.h"

namespace missiontest {

using Json = nlohmann::json;
namespace fs = std::filesystem;

inline Json fixtureScene() {
  std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/tests/mission/fixtures/MissionFixture.json");
  return Json::parse(in);
}

// The entry of the scene's object with that id.
inline Json& objectIn(Json& scene, const std::string& id) {
  for (Json& o : scene["objects"])
    if (o.value("id", "") == id) return o;
  throw std::runtime_error("no object " + id + " in the fixture");
}

// The field values of a component of an object entry.
inline Json& fieldsOf(Json& scene, const std::string& id, const std::string& type) {
  for (Json& c : objectIn(scene, id)["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("no " + type + " on " + id);
}

inline Json& missionFields(Json& scene) { return fieldsOf(scene, "mission", "GamePlay"); }

// The gameplay scene as the menus start it (not in test mode).
inline Json menuStartedScene() {
  Json scene = fixtureScene();
  missionFields(scene)["testing"] = false;
  return scene;
}

class MissionScene {
 public:
  explicit MissionScene(const Json& scene = fixtureScene(), std::uint64_t seed = 1) {
    content_.borrowRealContent(TORVANE_CONTENT_DIR);
    content_.write("scenes/GameplayScene.json", scene.dump());
    content_.scene("GameOver", "[{\"id\": \"result\", \"name\": \"Result\"}]");
    content_.scene("MainMenu", "[{\"id\": \"menu\", \"name\": \"Menu\"}]");
    // The scenes before a mission: the progress holder, the main menu and the level selection.
    content_.scene("Menus", R"([{"id": "progress", "name": "Progress", "components": [{"type": "SingltonClass"}]},
      {"id": "menus", "name": "Menus", "components": [{"type": "MainMenuu"}, {"type": "LevelSelection"}]}])");
    engine_ = content_.engine(seed);
  }

  // Loads the gameplay scene (the controller's creation runs here; its first frame comes with the
  // first frame run).
  MissionScene& load() {
    EXPECT_TRUE(engine_->loadSceneNow("GameplayScene")) << errors();
    return *this;
  }

  // Through the menus: level `level` chosen in `mode`, then the gameplay scene.
  MissionScene& loadThroughMenus(int level, torvane::MainMenuu::GameMode mode = torvane::MainMenuu::GameMode::Campaign) {
    EXPECT_TRUE(engine_->loadSceneNow("Menus")) << errors();
    torvane::MainMenuu::gameMode() = mode;
    torvane::LevelSelection::instance().CurrentLevel = level;
    return load();
  }

  // A file of the scene's content folder ("levels/Level1.json"), written before the scene loads.
  void write(const std::string& relative, const std::string& text) { content_.write(relative, text); }
  engine::Engine& engine() { return *engine_; }
  torvane::GamePlay& mission() { return *torvane::GamePlay::instance; }

  void frames(int n) { engine_->runFrames(n); }
  // Whole frames covering `s` seconds of real time.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
  // The first frame, then up to `s` seconds after it.
  void startAndRun(double s = 0) {
    frames(1);
    seconds(s);
  }

  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
  std::string textOf(const std::string& path) {
    return object(path).getComponentInChildren<engine::Text>(true)->text;
  }
  bool touchShown() {
    auto* touch = touch::TouchControls::find(*engine_);
    return touch && touch->isShown();
  }
  bool logged(const std::string& line, engine::LogLevel level = engine::LogLevel::Info) {
    return engine_->log().contains(line, level);
  }
  std::string errors() const { return enginetest::errorsOf(*engine_); }

 private:
  enginetest::TempContent content_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace missiontest
