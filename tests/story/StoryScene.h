#pragma once
// The story tests' gameplay scene: the mission tests' fixture with the parts of
// tests/story/fixtures/StoryParts.json added before the mission controller, and the overlay's
// skip button bound as the game binds it (the shot list's skip, then the level-start hand-back).
#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/scene/Camera.h"
#include "mission/MissionTestScene.h"
#include "shooter/FPSPlayer.h"
#include "story/CutsceneManager.h"

namespace storytest {

using missiontest::Json;
using missiontest::MissionScene;

inline Json storyScene(bool menuStarted = true) {
  Json scene = menuStarted ? missiontest::menuStartedScene() : missiontest::fixtureScene();
  std::ifstream in(std::string(TORVANE_SOURCE_DIR) + "/tests/story/fixtures/StoryParts.json");
  const Json parts = Json::parse(in);
  Json& objects = scene["objects"];
  objects.erase(std::remove_if(objects.begin(), objects.end(), [](const Json& o) { return o["id"] == "cutscenes"; }),
                objects.end());
  auto mission = std::find_if(objects.begin(), objects.end(), [](const Json& o) { return o["id"] == "mission"; });
  objects.insert(mission, parts["objects"].begin(), parts["objects"].end());
  missiontest::objectIn(scene, "overlay")["overrides"]["skip"] = Json::parse(R"({"components": {"Button": {"onClick": [
    {"target": "cutscenes", "component": "CutsceneManager", "operation": "StopCutscene"},
    {"target": "mission", "component": "GamePlay", "operation": "SkipCutscene", "argument": true}]}}})");
  return scene;
}

// The presentation as the scene shows it: which camera is live, the HUD, touch controls,
// crosshair, the player's invulnerability, the skip button and the caption panel.
struct View {
  bool cutsceneCamera, firstPersonCamera, canvas, touch, crosshair, invulnerable, skip, captions;
  double timeScale;
  bool operator==(const View&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const View& v) {
  return out << "{cutscene " << v.cutsceneCamera << " first person " << v.firstPersonCamera << " canvas " << v.canvas
             << " touch " << v.touch << " crosshair " << v.crosshair << " invulnerable " << v.invulnerable << " skip "
             << v.skip << " captions " << v.captions << " time scale " << v.timeScale << "}";
}

inline View viewOf(MissionScene& s) {
  return {s.shown("CutsceneCamera"),
          s.object("Player/CameraRig/Main Camera").getComponent<engine::Camera>()->enabled(),
          s.shown("HUD"),
          s.touchShown(),
          s.shown("HUD/Crosshair"),
          s.object("Player").getComponent<shooter::FPSPlayer>()->invulnerable,
          s.shown("Overlay/SkipCutsceneButton"),
          s.shown("Cutscenes/MessagePanel"),
          s.engine().timeScale()};
}

inline torvane::CutsceneManager& runner(MissionScene& s) {
  return *s.object("Cutscenes").getComponent<torvane::CutsceneManager>();
}

}  // namespace storytest
