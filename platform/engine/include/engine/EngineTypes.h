#pragma once
// The engine's own component types. An engine registers them when it is made; calling these again
// does nothing.
namespace engine {

class TypeRegistry;

// Objects, scene components (cameras, lights, renderers, particles), UI, audio and animation.
void registerEngineTypes(TypeRegistry& registry);
// Colliders, bodies, character controllers and navigation agents.
void registerWorldTypes(TypeRegistry& registry);

}  // namespace engine
