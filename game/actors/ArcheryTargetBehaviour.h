#pragma once
// Score operations for scene events on the range: pay or take a target's points.
#include "engine/Component.h"

namespace torvane {

class ArcheryTargetBehaviour : public engine::Behaviour {
  TORVANE_COMPONENT(ArcheryTargetBehaviour, engine::Behaviour)
 public:
  void AddScore(int score);
  void LoseScore(int loseAmount);
  static void reflect(engine::TypeBuilder<ArcheryTargetBehaviour>& t);
};

}  // namespace torvane
