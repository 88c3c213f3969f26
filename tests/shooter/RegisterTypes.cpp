// The range scene names the shooter framework's types and the demo stand-ins.
#include "demo/DemoTypes.h"
#include "engine/EngineTypes.h"
#include "engine/Reflection.h"
#include "shooter/ShooterTypes.h"

namespace torvanetest {
void registerTypes() {
  engine::registerEngineTypes(engine::TypeRegistry::instance());
  engine::registerWorldTypes(engine::TypeRegistry::instance());
  shooter::registerShooterTypes(engine::TypeRegistry::instance());
  demo::registerDemoTypes(engine::TypeRegistry::instance());
}
}  // namespace torvanetest
