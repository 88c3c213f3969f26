#pragma once
// The rate-this-app kit's component types, for the program to register before it makes an engine.
namespace engine {
class TypeRegistry;
}

namespace rating {

void registerRatingTypes(engine::TypeRegistry& registry);

}  // namespace rating
