// The range scenes name the shooter framework's types and its demo stand-ins.
#include "engine/Reflection.h"
#include "shooter/ShooterTypes.h"

namespace torvanetest {
void registerTypes() { shooter::registerShooterTypes(engine::TypeRegistry::instance()); }
}  // namespace torvanetest
