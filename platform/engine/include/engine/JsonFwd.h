#pragma once
// The JSON type named without its implementation, for headers that only declare functions of it.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

}  // namespace engine
