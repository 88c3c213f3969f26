#pragma once
// JSON for the parts of the engine that read and write it (scene files, the driver, field codecs,
// the tools). Component headers do not include it.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

using Json = nlohmann::json;

// JSON as text, never throwing: text that is not valid UTF-8 (a scene file's, a driver line's) is
// written with replacement characters.
inline std::string dumpJson(const Json& j, int indent = -1) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
