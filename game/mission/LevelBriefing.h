#pragma once
// On the start panel's briefing text: on its first frame it shows the briefing of the level being
// played, from the level's file (in survival, the arena's description).
#include "engine/Component.h"

namespace torvane {

class LevelBriefing : public engine::Behaviour {
  TORVANE_COMPONENT(LevelBriefing, engine::Behaviour)
 public:
  void start() override;
  static void reflect(engine::TypeBuilder<LevelBriefing>& t);
};

}  // namespace torvane
