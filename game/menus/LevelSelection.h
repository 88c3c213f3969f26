#pragma once
// The level selection controller. The chosen level lives in the session, so that the gameplay and
// result scenes read and change it after the level selection scene is gone.
#include "engine/Component.h"

namespace torvane {

class LevelSelection : public engine::Behaviour {
  TORVANE_COMPONENT(LevelSelection, engine::Behaviour)
 public:
  // What the latest level selection leaves for the rest of the run: the controller (gone with its
  // scene), the chosen level and the number of levels, which outlive it.
  struct CrossScene {
    engine::Ref<LevelSelection> controller;
    int CurrentLevel = 1;  // the chosen campaign level, 1-based
    int totalLevels = 0;   // campaign levels that have a button
  };

  // The latest level selection of the run; a null reference (logged, never a crash) before the first.
  static CrossScene& instance();
  static bool hasInstance();

  int totalLevels = 0;  // editor-set; the run takes it over when this controller becomes instance

  void awake() override { SetLevelSelectionInstance(); }
  void SetLevelSelectionInstance();
  static void reflect(engine::TypeBuilder<LevelSelection>& t);
};

}  // namespace torvane
