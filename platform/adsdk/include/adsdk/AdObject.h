#pragma once
// What the banner, the interstitial and the rewarded video share: their ad unit, the loaded flag,
// load, show and destroy, and the notices every kind has. Made and used on the game's main thread
// (create(), then subscribe, then load); the SDK's thread raises the notices. An ad object is
// shared: the SDK keeps it while its work is under way or it is on the screen, so notices reach
// their handlers even after the game has dropped its reference. A destroyed ad raises no notice.
#include <atomic>
#include <memory>
#include <string>

#include "adsdk/AdTypes.h"

namespace adsdk {

class AdRequest;
class AdSdk;

namespace detail {
class AdNetworkWork;
class HouseAdPresenter;
}  // namespace detail

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  enum class Kind { Banner, Interstitial, Rewarded };
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  Kind kind() const { return kind_; }
  const std::string& adUnitId() const { return adUnitId_; }
  // True from the loaded notice until the ad is shown (a full-screen ad is shown once).
  bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }
  bool isLoading() const { return loading_.load(std::memory_order_acquire); }
  bool isDestroyed() const { return destroyed_.load(std::memory_order_acquire); }
  // Releases the ad: it leaves the screen, and no notice of it comes after this.
  void destroy();

 protected:
  AdObject(AdSdk& sdk, Kind kind, std::string adUnitId);
  // Asks the network for an ad; the answer is the loaded or the failed-to-load notice.
  void startLoad(const AdRequest& request);
  // Puts a loaded full-screen ad in front, or raises the failed-to-show notice.
  void startShow();
  std::shared_ptr<AdSdk> sdk() const { return sdk_.lock(); }

  // Each kind's notices, raised on the SDK's thread.
  virtual void raiseLoaded() = 0;
  virtual void raiseFailedToLoad(const AdError& error) = 0;
  virtual void raiseOpening() = 0;
  virtual void raiseClosed() = 0;
  virtual void raiseFailedToShow(const AdError& error) {}
  virtual void raiseImpression() = 0;
  virtual void raisePaid(const AdValue& value) = 0;
  virtual void raiseReward(const Reward& reward) {}

 private:
  friend class detail::AdNetworkWork;
  friend class detail::HouseAdPresenter;

  const Kind kind_;
  const std::string adUnitId_;
  const std::weak_ptr<AdSdk> sdk_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> loading_{false};
  std::atomic<bool> destroyed_{false};
  std::atomic<bool> shown_{false};           // shown since it last loaded
  std::atomic<bool> failsNextShow_{false};   // a flaky network's ad that fails to show once
  std::atomic<int> creative_{0};             // which house ad the network served
  std::atomic<int> generation_{0};           // how many times it has loaded
};

}  // namespace adsdk
