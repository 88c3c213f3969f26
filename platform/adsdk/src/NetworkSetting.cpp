/*
 * Reads a network mode from JSON text and returns it with an empty message, or no mode and a
 * message saying what was wrong.
 */
#include "adsdk/NetworkSetting.h"

#include <nlohmann/json.hpp>

namespace adsdk {

NetworkSetting parseNetworkSetting(std::string_view text) {
  const std::string expected = std::string("needs {\"network\": NAME} with NAME one of ") + kNetworkModeNames;
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return {std::nullopt, "is not JSON; it " + expected};
  if (!j.is_object() || !j.contains("network") || !j["network"].is_string()) return {std::nullopt, expected};
  const std::string name = j["network"].get<std::string>();
  if (auto mode = networkModeFromName(name)) return {mode, ""};
  return {std::nullopt, "names no ad network '" + name + "'; it " + expected};
}

}  // namespace adsdk
