#pragma once
// Keeps its object facing `target` (a turret on a tripod, a camera on a post), upright by the
// world's up direction. Without a target it stays as it is.
#include "engine/Component.h"

namespace torvane {

class LookAtTarget : public engine::Behaviour {
  TORVANE_COMPONENT(LookAtTarget, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> target;

  void update() override;
  static void reflect(engine::TypeBuilder<LookAtTarget>& t);
};

}  // namespace torvane
