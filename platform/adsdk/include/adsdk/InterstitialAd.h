#pragma once
// A full-screen ad shown between screens: our house ad with a close button that appears after a
// few seconds.
#include <memory>
#include <string>

#include "adsdk/FullScreenAd.h"

namespace adsdk {

class InterstitialAd : public FullScreenAd<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> create(AdSdk& sdk, std::string adUnitId);

 private:
  InterstitialAd(AdSdk& sdk, std::string adUnitId) : FullScreenAd(sdk, Kind::Interstitial, std::move(adUnitId)) {}
};

}  // namespace adsdk
