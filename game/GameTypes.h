#pragma once
// The component types the game's scenes may name. Each folder of the game lists its own types in
// its <Folder>Types.cpp; a new component is one more `registry.add<Type>()` line there.
namespace engine {
class TypeRegistry;
}

namespace torvane {

void registerCoreTypes(engine::TypeRegistry& registry);
void registerMissionTypes(engine::TypeRegistry& registry);
void registerMenusTypes(engine::TypeRegistry& registry);
void registerAdsTypes(engine::TypeRegistry& registry);
void registerActorsTypes(engine::TypeRegistry& registry);
void registerStoryTypes(engine::TypeRegistry& registry);
void registerPropsTypes(engine::TypeRegistry& registry);

// Every folder of the game.
void registerGameTypes(engine::TypeRegistry& registry);

// The engine's, the kits' and the game's types into the one registry: what the game program and
// the tests that load the game's scenes call before they make an engine. Cheap to call again.
void registerAllTypes();

}  // namespace torvane
