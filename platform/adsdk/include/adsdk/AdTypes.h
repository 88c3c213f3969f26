#pragma once
// The advertising SDK's plain values: ad sizes and where a banner is anchored, why a load or a show
// failed, rewards and revenue, the start-up status, the request configuration and the ad network a
// run talks to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adsdk {

// Sizes are in the screen's density-independent units (one unit a pixel of a 1280 × 720 screen).
struct AdSize {
  int width = 0;
  int height = 0;
  bool operator==(const AdSize&) const = default;
};
inline constexpr AdSize kBannerSize{320, 50};  // the standard banner

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class ErrorCode {
  Internal = 0,        // the network answered with an error, or the ad could not be presented
  InvalidRequest = 1,  // no ad unit, or a load while one is loading
  NetworkError = 2,    // the ad network cannot be reached
  NoFill = 3,          // the network has no ad for the request
  NotReady = 4,        // shown before it loaded, or after it was shown
  AlreadyShowing = 5,  // another full-screen ad is in front
};

struct AdError {
  ErrorCode code = ErrorCode::Internal;
  std::string message;
  int number() const { return static_cast<int>(code); }
};

struct Reward {
  std::string type;
  int amount = 0;
};

// What an impression earned. House ads earn nothing, and say so.
struct AdValue {
  enum class Precision { Unknown, Estimated, Precise };
  std::int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  Precision precision = Precision::Unknown;
};

// The answer to initialisation.
struct InitStatus {
  bool ready = false;           // the network answered; false offline (ads then fail to load)
  std::string network;          // the ad network's name: fill, nofill, flaky or offline
  double secondsTaken = 0;
};

// How ads are chosen for every request of the run.
inline constexpr int kChildDirectedUnspecified = -1;
inline constexpr int kChildDirectedFalse = 0;
inline constexpr int kChildDirectedTrue = 1;
inline constexpr const char* kSimulatorDeviceId = "SIMULATOR";  // every desktop run counts as one

struct RequestConfiguration {
  int tagForChildDirectedTreatment = kChildDirectedUnspecified;
  std::vector<std::string> testDeviceIds;
  // The desktop is a simulator: its ads are test ads when the list names the simulator.
  bool servesTestAds() const;
};

// The ad network a run talks to. fill: every load fills after 0.2 to 1.5 s; nofill: every load
// fails after such a delay with the no-fill code; flaky: a seeded mix of fills, slow fills,
// failures and ads that fail to show once; offline: the network is never reached.
enum class NetworkMode { Fill, NoFill, Flaky, Offline };
std::string_view networkModeName(NetworkMode mode);
std::optional<NetworkMode> networkModeFromName(std::string_view name);
inline constexpr const char* kNetworkModeNames = "fill, nofill, flaky or offline";

}  // namespace adsdk
