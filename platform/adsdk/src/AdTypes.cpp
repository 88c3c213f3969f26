/*
 * Tells whether a request configuration serves test ads, and turns network modes into names and
 * back through one table, so the two directions agree.
 */
#include "adsdk/AdTypes.h"

#include <algorithm>

namespace adsdk {

bool RequestConfiguration::servesTestAds() const {
  return std::find(testDeviceIds.begin(), testDeviceIds.end(), kSimulatorDeviceId) != testDeviceIds.end();
}

namespace {
constexpr std::pair<NetworkMode, std::string_view> kModes[] = {
    {NetworkMode::Fill, "fill"}, {NetworkMode::NoFill, "nofill"}, {NetworkMode::Flaky, "flaky"}, {NetworkMode::Offline, "offline"}};
}

std::string_view networkModeName(NetworkMode mode) {
  for (const auto& [m, name] : kModes)
    if (m == mode) return name;
  // A mode outside the table reads as "fill", while an unknown name gives nothing.
  return "fill";
}

std::optional<NetworkMode> networkModeFromName(std::string_view name) {
  for (const auto& [m, known] : kModes)
    if (known == name) return m;
  return std::nullopt;
}

}  // namespace adsdk
