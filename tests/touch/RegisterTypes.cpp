/*
 * Puts the engine, world and touch component types into the shared registry before any test loads
 * a scene.
 */
#include "engine/EngineTypes.h"
#include "engine/Reflection.h"
#include "touch/TouchTypes.h"

namespace torvanetest {
void registerTypes() {
  engine::registerEngineTypes(engine::TypeRegistry::instance());
  engine::registerWorldTypes(engine::TypeRegistry::instance());
  touch::registerTouchTypes(engine::TypeRegistry::instance());
}
}  // namespace torvanetest
