// The house ads' templates name the engine's UI types and the SDK's views.
#include "adsdk/AdSdkTypes.h"
#include "engine/EngineTypes.h"
#include "engine/Reflection.h"

namespace torvanetest {
void registerTypes() {
  engine::TypeRegistry& registry = engine::TypeRegistry::instance();
  engine::registerEngineTypes(registry);
  adsdk::registerAdSdkTypes(registry);
}
}  // namespace torvanetest
