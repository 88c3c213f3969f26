/*
 * Adds the engine's types and then the link-text types to the shared type registry.
 */
#include "engine/EngineTypes.h"
#include "engine/Reflection.h"
#include "linktext/LinkTextTypes.h"

namespace torvanetest {
void registerTypes() {
  engine::registerEngineTypes(engine::TypeRegistry::instance());
  linktext::registerLinkTextTypes(engine::TypeRegistry::instance());
}
}  // namespace torvanetest
