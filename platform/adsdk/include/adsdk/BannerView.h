#pragma once
// A banner anchored to a corner or edge of the screen: it shows itself once it has loaded, until
// hidden or destroyed. Clicking it opens the house ad in full (the opening notice) and closing
// that comes back (the closed notice).
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "adsdk/AdObject.h"
#include "adsdk/Notice.h"

namespace adsdk {

// A show or hide of a banner that was destroyed.
class BannerError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class BannerView : public AdObject {
 public:
  static std::shared_ptr<BannerView> create(AdSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);

  void load(const AdRequest& request) { startLoad(request); }
  // Throw BannerError once the banner is destroyed.
  void show();
  void hide();
  bool isHidden() const { return hidden_.load(std::memory_order_acquire); }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  Notice<BannerView&> onAdLoaded;
  Notice<BannerView&, const AdError&> onAdFailedToLoad;
  Notice<BannerView&> onAdOpening;
  Notice<BannerView&> onAdClosed;
  Notice<BannerView&> onAdImpression;
  Notice<BannerView&, const AdValue&> onPaidEvent;

 private:
  BannerView(AdSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
      : AdObject(sdk, Kind::Banner, std::move(adUnitId)), size_(size), position_(position) {}
  void raiseLoaded() override { onAdLoaded.raise(*this); }
  void raiseFailedToLoad(const AdError& e) override { onAdFailedToLoad.raise(*this, e); }
  void raiseOpening() override { onAdOpening.raise(*this); }
  void raiseClosed() override { onAdClosed.raise(*this); }
  void raiseImpression() override { onAdImpression.raise(*this); }
  void raisePaid(const AdValue& v) override { onPaidEvent.raise(*this, v); }
  const AdSize size_;
  const AdPosition position_;
  std::atomic<bool> hidden_{false};
};

}  // namespace adsdk
