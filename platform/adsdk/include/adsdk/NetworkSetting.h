#pragma once
// The ad network setting file (adnetwork.json in the data directory): {"network": "nofill"}.
#include <optional>
#include <string>
#include <string_view>

#include "adsdk/AdTypes.h"

namespace adsdk {

struct NetworkSetting {
  std::optional<NetworkMode> mode;  // none when the text is refused
  std::string error;                // why it was refused
};

NetworkSetting parseNetworkSetting(std::string_view text);

}  // namespace adsdk
