#pragma once
// The touch-controls kit's component types, for the program to register before it makes an engine.
namespace engine {
class TypeRegistry;
}

namespace touch {

void registerTouchTypes(engine::TypeRegistry& registry);

}  // namespace touch
