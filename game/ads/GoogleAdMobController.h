#pragma once
// The game's one gateway to the advertising SDK. It lives for the whole run (a copy that arrives
// with a reloaded scene hands its scene's event bindings to the live one and removes itself),
// configures and starts the SDK, keeps at most one banner, interstitial and rewarded video, loads
// them on demand, shows them when the menus, the pause button and the result screen ask, replaces
// them after use or failure, and turns the SDK's notices into game events: a completed rewarded
// video pays 250 through the main menu, and six scene-bound event lists hear of loads, openings,
// failures, rewards and closes.
//
// Nothing happens without a network path: every request and show first reads `isInternet`, which
// the scenes measure as they open. The SDK raises its notices on its own thread; every reaction
// here is handed to the SDK's main-thread executor and runs during the next frame.
//
// A failed interstitial or video load is followed by the next one at once; when the loads keep
// failing, the ones after wait longer and longer, up to 32 s (LoadRetry), so that a network with
// nothing to give is not asked several times a second for as long as the game runs.
#include <memory>
#include <string>

#include "ads/LoadRetry.h"
#include "engine/Component.h"
#include "engine/EventList.h"

namespace adsdk {
class AdRequest;
class AdSdk;
class BannerView;
class InterstitialAd;
class RewardedAd;
struct AdError;
struct InitStatus;
struct Reward;
}  // namespace adsdk

namespace torvane {

class GoogleAdMobController : public engine::Behaviour {
  TORVANE_COMPONENT(GoogleAdMobController, engine::Behaviour)
 public:
  // The run's one controller (kept in the session); reads as gone until it is created.
  static engine::Ref<GoogleAdMobController>& instance();

  std::string androidAdmobId;  // not read
  std::string SmallBannerId;
  std::string androidAdmobInterstitialId;
  std::string androidAdmobRewardedId;
  std::shared_ptr<adsdk::BannerView> SmallbannerView;
  std::shared_ptr<adsdk::InterstitialAd> interstitialAd;
  std::shared_ptr<adsdk::RewardedAd> rewardedAd;
  engine::EventList OnAdLoadedEvent;        // an ad of any kind has loaded
  engine::EventList OnAdFailedToLoadEvent;  // an ad of any kind failed to load
  engine::EventList OnAdOpeningEvent;       // an ad of any kind opens
  engine::EventList OnAdFailedToShowEvent;  // the rewarded video failed to show
  engine::EventList OnUserEarnedRewardEvent;  // after the reward of a rewarded video was paid
  engine::EventList OnAdClosedEvent;        // an ad of any kind closes
  int rewardtype = 0;       // not read
  bool isInternet = false;  // a network path existed at the last measurement
  // Settings given to the SDK: the physical test device (32 hexadecimal digits) and the one
  // keyword of every request.
  std::string testDeviceIdentifier;
  std::string requestKeyword;
  // Loads this controller has started, of each kind (what the menus' waits around an ad lead to).
  int interstitialLoadsStarted = 0;
  int rewardedLoadsStarted = 0;

  void awake() override;
  void start() override;
  // Starts the paced loads that follow failed ones, when their time has come.
  void update() override;

  void HandleInitCompleteAction(const adsdk::InitStatus& initstatus);
  adsdk::AdRequest CreateAdRequest() const;
  void RequestSmallBannerAd();
  void ShowSmallBanner();
  void HideSmallBanner();
  void DestroyBannerAd();
  void RequestInterstitial();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestRewarded();
  void ShowRewardedAd();
  void RewardEarned();
  void PrintStatus(std::string message);
  // Measures reachability the way every scene does on its first frame.
  void RefreshInternet();

  static void reflect(engine::TypeBuilder<GoogleAdMobController>& t);

 private:
  adsdk::AdSdk& sdk() const;
  // Takes over the event bindings of a copy that came with a newly loaded scene.
  void adoptSceneBindings(GoogleAdMobController& copy);
  static void raise(engine::EventList& list);
  void subscribe(adsdk::BannerView& banner);
  void subscribe(adsdk::InterstitialAd& ad);
  void subscribe(adsdk::RewardedAd& ad);
  // A handler for the SDK's thread that runs `reaction` on the main thread during the next frame,
  // for this controller while it lives and for an ad that has not been destroyed since.
  template <class Ad, class... Args>
  auto onMainThread(void (GoogleAdMobController::*reaction)(Ad&, Args...));

  void BannerLoaded(adsdk::BannerView&);
  void BannerFailedToLoad(adsdk::BannerView&, adsdk::AdError);
  void BannerOpening(adsdk::BannerView&);
  void BannerClosed(adsdk::BannerView&);
  void InterstitialLoaded(adsdk::InterstitialAd&);
  void InterstitialFailedToLoad(adsdk::InterstitialAd&, adsdk::AdError);
  void InterstitialOpening(adsdk::InterstitialAd&);
  void InterstitialClosed(adsdk::InterstitialAd&);
  void InterstitialFailedToShow(adsdk::InterstitialAd&, adsdk::AdError);
  void RewardedLoaded(adsdk::RewardedAd&);
  void RewardedFailedToLoad(adsdk::RewardedAd&, adsdk::AdError);
  void RewardedOpening(adsdk::RewardedAd&);
  void RewardedFailedToShow(adsdk::RewardedAd&, adsdk::AdError);
  void RewardedClosed(adsdk::RewardedAd&);
  void RewardedEarned(adsdk::RewardedAd&, adsdk::Reward);
  void payReward();
  // Pacing of the loads after failed ones, on the unscaled clock: a paused game still loads.
  LoadRetry interstitialRetry_, rewardedRetry_;

  // What the SDK's thread holds on to: the controller, read on the main thread only.
  std::shared_ptr<const engine::Ref<GoogleAdMobController>> self_;
};

}  // namespace torvane
