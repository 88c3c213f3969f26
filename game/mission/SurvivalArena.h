#pragma once
// The survival arena, as its level file (content/levels/) describes it: on the root of the arena's
// props, its start point, its survival manager and its description. The mission controller takes
// these into its survival group; the arena's object is the group's props.
#include <string>

#include "engine/Component.h"

namespace torvane {

class SurvivalArena : public engine::Behaviour {
  TORVANE_COMPONENT(SurvivalArena, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> playerPosition;    // where the player starts
  engine::Ref<engine::GameObject> survivalManager;  // carries the survival TimerScript
  std::string description;                          // the survival briefing

  static void reflect(engine::TypeBuilder<SurvivalArena>& t);
};

}  // namespace torvane
