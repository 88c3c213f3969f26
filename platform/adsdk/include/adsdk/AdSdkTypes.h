#pragma once
// The component types of the advertising SDK: the house ads' views, which its templates name.
namespace engine {
class TypeRegistry;
}

namespace adsdk {

void registerAdSdkTypes(engine::TypeRegistry& registry);

}  // namespace adsdk
