/*
 * Turns the object towards its target anew on each update, so it follows a target that moves.
 */
#include "props/LookAtTarget.h"

#include "engine/Engine.h"

namespace torvane {

void LookAtTarget::update() {
  if (target) transform().lookAt(target->position(), engine::axes::up);
}

void LookAtTarget::reflect(engine::TypeBuilder<LookAtTarget>& t) { t.field("target", &LookAtTarget::target); }

TORVANE_DEFINE_TYPE(LookAtTarget)

}  // namespace torvane
