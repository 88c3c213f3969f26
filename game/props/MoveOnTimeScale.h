#pragma once
// Freezes its object's own animation and spinning effect while the game runs slower than normal
// (paused, or the bullet camera's slow motion) and lets them go again at normal speed: every frame
// it switches the object's animator and auto-rotate component, whichever it has, off below a time
// scale of 1 and on at 1 or above.
#include "engine/Component.h"

namespace torvane {

class MoveOnTimeScale : public engine::Behaviour {
  TORVANE_COMPONENT(MoveOnTimeScale, engine::Behaviour)
 public:
  void update() override;
  static void reflect(engine::TypeBuilder<MoveOnTimeScale>& t);
};

}  // namespace torvane
