/*
 * Schedules a delayed call at each switch-on that turns the object off, and registers that same
 * call as an operation of the type.
 */
#include "props/DisableObject.h"

#include "engine/Engine.h"

namespace torvane {

void DisableObject::onEnable() { invoke(&DisableObject::DisableIt, disableAfterTime); }

void DisableObject::DisableIt() { gameObject().setActive(false); }

void DisableObject::reflect(engine::TypeBuilder<DisableObject>& t) {
  t.field("disableAfterTime", &DisableObject::disableAfterTime);
  t.op("DisableIt", &DisableObject::DisableIt);
}

TORVANE_DEFINE_TYPE(DisableObject)

}  // namespace torvane
