#pragma once
// The demo stand-ins' component types, for the programs that load the sandbox scenes.
namespace engine {
class TypeRegistry;
}

namespace demo {

void registerDemoTypes(engine::TypeRegistry& registry);

}  // namespace demo
