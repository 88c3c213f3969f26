/*
 * Switches off the whole object that owns the entering collider, with no test of its tag.
 */
#include "props/OnTrigger.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"

namespace torvane {

void OnTrigger::onTriggerEnter(engine::Collider& other) { other.gameObject().setActive(false); }

void OnTrigger::reflect(engine::TypeBuilder<OnTrigger>&) {}

TORVANE_DEFINE_TYPE(OnTrigger)

}  // namespace torvane
