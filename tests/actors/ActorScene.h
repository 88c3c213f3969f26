#pragma once
// The actors' tests play on the mission tests' gameplay scene (the controller with the real player,
// HUD and touch controls, in test mode on level 1, the player at (10, 0, 0) facing +X) with a few
// objects of their own added to level 1: copies of the actors' templates and small volumes.
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "mission/MissionTestScene.h"

namespace actorstest {

using missiontest::Json;

// An object entry of the scene file, in level 1 unless given another parent.
inline Json entry(const std::string& id, const std::string& name, engine::Vec3 at, Json components = Json::array()) {
  return {{"id", id}, {"name", name}, {"parent", "level1"}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

// A copy of a template in level 1, turned `yaw` degrees, with overrides.
inline Json copyOf(const std::string& id, const std::string& templateName, engine::Vec3 at, float yaw = 0,
                   Json overrides = Json::object()) {
  Json e = {{"id", id}, {"template", templateName}, {"parent", "level1"}, {"position", {at.x, at.y, at.z}},
            {"rotation", {0, yaw, 0}}};
  if (!overrides.empty()) e["overrides"] = std::move(overrides);
  return e;
}

// An extraction point: a trigger volume tagged "Extraction" that counts civilians.
inline Json extractionPoint(const std::string& id, engine::Vec3 at, float halfSize = 6) {
  Json e = entry(id, "ExtractionPoint", at,
                 Json::array({{{"type", "BoxCollider"},
                               {"fields", {{"isTrigger", true}, {"size", {2 * halfSize, 3, 2 * halfSize}}, {"center", {0, 1.5, 0}}}}},
                              {{"type", "ExtractionPoint"}}}));
  e["tag"] = "Extraction";
  return e;
}

class ActorScene {
 public:
  ActorScene() : json_(missiontest::fixtureScene()) {}

  // Adds an object entry (after the others, or first of all the scene's objects).
  ActorScene& add(Json object, bool first = false) {
    Json& objects = json_["objects"];
    if (first) objects.insert(objects.begin(), std::move(object));
    else objects.push_back(std::move(object));
    return *this;
  }
  ActorScene& objectives(std::vector<std::string> names) {
    missiontest::missionFields(json_)["level"][0]["objectives"] = std::move(names);
    return *this;
  }
  Json& json() { return json_; }

  // Loads the scene and runs its first frame.
  missiontest::MissionScene& start() {
    mission_.emplace(json_);
    mission_->load();
    mission_->frames(1);
    return *mission_;
  }
  // The same as the menus start it: level `level` chosen in `mode`.
  missiontest::MissionScene& startThroughMenus(int level, torvane::MainMenuu::GameMode mode) {
    missiontest::missionFields(json_)["testing"] = false;
    mission_.emplace(json_);
    mission_->loadThroughMenus(level, mode);
    mission_->frames(1);
    return *mission_;
  }

 private:
  Json json_;
  std::optional<missiontest::MissionScene> mission_;
};

}  // namespace actorstest
