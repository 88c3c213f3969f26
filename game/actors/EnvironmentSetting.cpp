#include "actors/EnvironmentSetting.h"

#include "engine/Engine.h"
#include "engine/world/NavigationSystem.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"

namespace torvane {

void EnvironmentSetting::Environment::reflect(engine::RecordBuilder<Environment>& r) {
  r.field("terrainPrefab", &Environment::terrainPrefab);
}

void EnvironmentSetting::LevelEnvironment::reflect(engine::RecordBuilder<LevelEnvironment>& r) {
  r.field("environmentNum", &LevelEnvironment::environmentNum);
}

void EnvironmentSetting::start() {
  LevelEnvironment::EnvironmentNum chosen = kSurvivalEnvironment;
  if (MainMenuu::gameMode() == MainMenuu::GameMode::Campaign)
    chosen = levelEnvironment.at(static_cast<std::size_t>(LevelSelection::instance().CurrentLevel - 1)).environmentNum;
  SetEnvironment(static_cast<int>(chosen));
}

// The navigation mesh was built from the ground the scene loaded with; it is built again when the
// terrain underfoot changed. The chosen terrain is left alone when it is already on.
void EnvironmentSetting::SetEnvironment(int index) {
  bool changed = false;
  auto show = [&](engine::GameObject& terrain, bool on) {
    if (terrain.activeSelf() == on) return;
    terrain.setActive(on);
    changed = true;
  };
  engine::GameObject& chosen = *environment.at(static_cast<std::size_t>(index)).terrainPrefab;
  for (Environment& e : environment)
    if (&*e.terrainPrefab != &chosen) show(*e.terrainPrefab, false);
  show(chosen, true);
  if (changed) engine::NavigationSystem::of(engine()).rebuild();
}

void EnvironmentSetting::reflect(engine::TypeBuilder<EnvironmentSetting>& t) {
  t.field("environment", &EnvironmentSetting::environment);
  t.field("levelEnvironment", &EnvironmentSetting::levelEnvironment);
  t.op("SetEnvironment", &EnvironmentSetting::SetEnvironment);
}

TORVANE_DEFINE_TYPE(EnvironmentSetting)

}  // namespace torvane
