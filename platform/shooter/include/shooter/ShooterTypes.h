#pragma once
// The shooter framework's component types, for the program to register before it makes an engine.
namespace engine {
class TypeRegistry;
}

namespace shooter {

void registerShooterTypes(engine::TypeRegistry& registry);

}  // namespace shooter
