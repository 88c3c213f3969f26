#include "engine/Reflection.h"
#include "touch/TouchTypes.h"

namespace torvanetest {
void registerTypes() { touch::registerTouchTypes(engine::TypeRegistry::instance()); }
}  // namespace torvanetest
