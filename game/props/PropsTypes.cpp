#include "GameTypes.h"

namespace torvane {

// No component types in this folder yet; each one it gets is added here with registry.add<Type>().
void registerPropsTypes(engine::TypeRegistry&) {}

}  // namespace torvane
