/*
 * Defines the engine type of a behaviour that has no fields and overrides no callbacks.
 */
#include "props/NewBehaviourScript.h"

namespace torvane {

void NewBehaviourScript::reflect(engine::TypeBuilder<NewBehaviourScript>&) {}

TORVANE_DEFINE_TYPE(NewBehaviourScript)

}  // namespace torvane
