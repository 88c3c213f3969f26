#pragma once
// The network's side of an ad: what a load, a show, a close and a completed video set off on the
// SDK's thread, and the notices they raise there.
#include <memory>

#include "adsdk/AdObject.h"
#include "adsdk/AdTypes.h"
#include "engine/Random.h"

namespace adsdk {
class AdSdk;
}

namespace adsdk::detail {

class AdNetworkWork {
 public:
  // What the network answers a load with, drawn from the SDK's generator.
  struct Answer {
    bool fills = false;
    double latency = 0;
    AdError error;
    bool failsFirstShow = false;
    int creative = 0;
  };
  static Answer answer(NetworkMode mode, engine::Random& random);

  // Main thread: each schedules its notices on the SDK's thread at the SDK's time now.
  static void load(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, NetworkMode mode);
  static void refuseLoad(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, AdError error);
  static void failedToShow(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, AdError error);
  static void opened(AdSdk& sdk, const std::shared_ptr<AdObject>& ad);     // opening, impression, revenue
  static void bannerSeen(AdSdk& sdk, const std::shared_ptr<AdObject>& ad); // impression, revenue
  static void bannerOpened(AdSdk& sdk, const std::shared_ptr<AdObject>& ad);
  static void closed(AdSdk& sdk, const std::shared_ptr<AdObject>& ad);
  static void rewarded(AdSdk& sdk, const std::shared_ptr<AdObject>& ad);

  // Schedules `raise` for the ad on the SDK's thread at the SDK's time now; a destroyed ad raises nothing.
  template <class Raise>
  static void notify(AdSdk& sdk, const std::shared_ptr<AdObject>& ad, Raise raise);

  static void setLoaded(AdObject& ad, bool loaded) { ad.loaded_.store(loaded, std::memory_order_release); }
  static void setShown(AdObject& ad) { ad.shown_ = true; }
  static bool wasShown(const AdObject& ad) { return ad.shown_; }
  static bool takeShowFailure(AdObject& ad) { return ad.failsNextShow_.exchange(false); }
  static int creative(const AdObject& ad) { return ad.creative_.load(std::memory_order_acquire); }
  static void beginLoad(AdObject& ad) {
    ad.loaded_ = false;
    ad.shown_ = false;
    ad.loading_ = true;
  }
};

}  // namespace adsdk::detail
