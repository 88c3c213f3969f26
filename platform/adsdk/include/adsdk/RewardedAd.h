#pragma once
// A full-screen video the player chooses to watch for a reward: our house ad with a countdown and
// a close button; the reward notice comes only when the countdown completes, and closing early
// earns nothing.
#include <atomic>
#include <memory>
#include <string>

#include "adsdk/FullScreenAd.h"

namespace adsdk {

class RewardedAd : public FullScreenAd<RewardedAd> {
 public:
  static std::shared_ptr<RewardedAd> create(AdSdk& sdk, std::string adUnitId);

  // The player watched this ad to the end (the reward notice is on its way or has come).
  bool rewardEarned() const { return rewardEarned_.load(std::memory_order_acquire); }

  Notice<RewardedAd&, const Reward&> onUserEarnedReward;

 private:
  friend class detail::HouseAdPresenter;
  RewardedAd(AdSdk& sdk, std::string adUnitId) : FullScreenAd(sdk, Kind::Rewarded, std::move(adUnitId)) {}
  void raiseReward(const Reward& r) override { onUserEarnedReward.raise(*this, r); }
  std::atomic<bool> rewardEarned_{false};
};

}  // namespace adsdk
