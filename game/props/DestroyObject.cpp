/*
 * Hands the delay to the engine once, at start, so nothing is counted here from frame to frame.
 */
#include "props/DestroyObject.h"

#include "engine/Engine.h"

namespace torvane {

void DestroyObject::start() { engine().destroy(gameObject(), destroyAfterTime); }

void DestroyObject::reflect(engine::TypeBuilder<DestroyObject>& t) {
  t.field("destroyAfterTime", &DestroyObject::destroyAfterTime);
}

TORVANE_DEFINE_TYPE(DestroyObject)

}  // namespace torvane
