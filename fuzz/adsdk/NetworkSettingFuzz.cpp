// Any file text: the ad network setting is one of the four networks, or refused with a reason;
// never a crash. A setting it takes names its network by the name the SDK writes for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "adsdk/NetworkSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const adsdk::NetworkSetting setting = adsdk::parseNetworkSetting(text);
  if (setting.mode.has_value() == !setting.error.empty()) std::abort();
  if (setting.mode && adsdk::networkModeFromName(adsdk::networkModeName(*setting.mode)) != setting.mode) std::abort();
  return 0;
}
