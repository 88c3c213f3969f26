#pragma once
// What the interstitial and the rewarded video share: the notices of an ad that is shown over the
// whole screen, each handed the ad that raised it.
#include <memory>
#include <string>

#include "adsdk/AdObject.h"
#include "adsdk/Notice.h"

namespace adsdk {

template <class Ad>
class FullScreenAd : public AdObject {
 public:
  void load(const AdRequest& request) { startLoad(request); }
  // Shows it when it has loaded (and clears the loaded flag); otherwise the failed-to-show notice.
  void show() { startShow(); }

  Notice<Ad&> onAdLoaded;
  Notice<Ad&, const AdError&> onAdFailedToLoad;
  Notice<Ad&> onAdOpening;
  Notice<Ad&> onAdClosed;
  Notice<Ad&, const AdError&> onAdFailedToShow;
  Notice<Ad&> onAdImpression;
  Notice<Ad&, const AdValue&> onPaidEvent;

 protected:
  FullScreenAd(AdSdk& sdk, Kind kind, std::string adUnitId) : AdObject(sdk, kind, std::move(adUnitId)) {}
  Ad& self() { return static_cast<Ad&>(*this); }
  void raiseLoaded() override { onAdLoaded.raise(self()); }
  void raiseFailedToLoad(const AdError& e) override { onAdFailedToLoad.raise(self(), e); }
  void raiseOpening() override { onAdOpening.raise(self()); }
  void raiseClosed() override { onAdClosed.raise(self()); }
  void raiseFailedToShow(const AdError& e) override { onAdFailedToShow.raise(self(), e); }
  void raiseImpression() override { onAdImpression.raise(self()); }
  void raisePaid(const AdValue& v) override { onPaidEvent.raise(self(), v); }
};

}  // namespace adsdk
