#pragma once
// The link text kit's component types, for the program to register before it makes an engine.
namespace engine {
class TypeRegistry;
}

namespace linktext {

void registerLinkTextTypes(engine::TypeRegistry& registry);

}  // namespace linktext
