// Every scene: the game's name the types of the engine, the kits and the game; the sandbox scenes
// also name the demo stand-ins.
#include "GameTypes.h"
#include "demo/DemoTypes.h"
#include "engine/Reflection.h"

namespace torvanetest {
void registerTypes() {
  torvane::registerAllTypes();
  demo::registerDemoTypes(engine::TypeRegistry::instance());
}
}  // namespace torvanetest
