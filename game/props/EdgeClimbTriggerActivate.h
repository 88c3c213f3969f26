#pragma once
// Arms a second volume: whatever enters this trigger volume enables the box collider
// `triggerToActivate` (the ledge a climb starts from becomes live once the foot of the wall is
// reached).
#include "engine/Component.h"

namespace engine {
class BoxCollider;
}

namespace torvane {

class EdgeClimbTriggerActivate : public engine::Behaviour {
  TORVANE_COMPONENT(EdgeClimbTriggerActivate, engine::Behaviour)
 public:
  engine::Ref<engine::BoxCollider> triggerToActivate;

  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<EdgeClimbTriggerActivate>& t);
};

}  // namespace torvane
