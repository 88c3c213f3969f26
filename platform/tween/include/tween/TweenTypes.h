#pragma once
// The tween kit's component types, for the program to register before it makes an engine. The kit
// has none yet (tweens are an engine service); a component added to it goes in this list.
namespace engine {
class TypeRegistry;
}

namespace tween {

void registerTweenTypes(engine::TypeRegistry& registry);

}  // namespace tween
