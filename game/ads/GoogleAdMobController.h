#pragma once
// The ad controller: one per run, surviving scene loads. Other scenes ask it for interstitial and
// rewarded ads; every request returns at once and does nothing while there is no network.
#include "engine/Component.h"

namespace torvane {

class GoogleAdMobController : public engine::Behaviour {
  TORVANE_COMPONENT(GoogleAdMobController, engine::Behaviour)
 public:
  // The run's one controller (kept in the session); reads as gone until it is created.
  static engine::Ref<GoogleAdMobController>& instance();
  bool isInternet = false;  // a network path existed at the last measurement

  // Ad state the advertising network reports; loads complete asynchronously.
  bool interstitialLoaded = false;
  bool rewardedLoaded = false;
  int interstitialLoadsStarted = 0;
  int rewardedLoadsStarted = 0;
  int interstitialsShown = 0;
  int rewardedShown = 0;

  void awake() override;
  void RequestInterstitial();
  void ShowInterstitialAd();
  void ShowRewardedAd();
  // Measures reachability the way every scene does on its first frame.
  void RefreshInternet();
  static void reflect(engine::TypeBuilder<GoogleAdMobController>& t);
};

}  // namespace torvane
