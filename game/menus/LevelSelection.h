#pragma once
// The level selection controller; `instance` carries the chosen level into the gameplay and
// result scenes after its own scene is gone.
#include "engine/Engine.h"

namespace torvane {

class LevelSelection : public engine::Behaviour {
  TORVANE_COMPONENT(LevelSelection, engine::Behaviour)
 public:
  static engine::Retained<LevelSelection> instance;  // read through after its scene is gone
  int CurrentLevel = 1;  // the chosen campaign level, 1-based
  int totalLevels = 0;   // campaign levels that have a button

  void awake() override { SetLevelSelectionInstance(); }
  void SetLevelSelectionInstance() { instance = engine::retain(this); }
  static void reflect(engine::TypeBuilder<LevelSelection>& t);
};

}  // namespace torvane
