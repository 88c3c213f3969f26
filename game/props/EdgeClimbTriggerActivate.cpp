/*
 * Turns on a linked box collider whenever something enters this volume, without asking what
 * entered, and has no step that turns it off again.
 */
#include "props/EdgeClimbTriggerActivate.h"

#include "engine/Engine.h"
#include "engine/world/BoxCollider.h"

namespace torvane {

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider&) { triggerToActivate->setEnabled(true); }

void EdgeClimbTriggerActivate::reflect(engine::TypeBuilder<EdgeClimbTriggerActivate>& t) {
  t.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

TORVANE_DEFINE_TYPE(EdgeClimbTriggerActivate)

}  // namespace torvane
