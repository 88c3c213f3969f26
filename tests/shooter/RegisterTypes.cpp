// The range scene names the shooter framework's types and the demo stand-ins.
#include "demo/DemoTypes.h"
#include "engine/Reflection.h"
#include "shooter/ShooterTypes.h"

namespace torvanetest {
void registerTypes() {
  shooter::registerShooterTypes(engine::TypeRegistry::instance());
  demo::registerDemoTypes(engine::TypeRegistry::instance());
}
}  // namespace torvanetest
