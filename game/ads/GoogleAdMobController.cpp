#include "ads/GoogleAdMobController.h"

#include "core/Session.h"
#include "engine/Engine.h"

namespace torvane {

engine::Ref<GoogleAdMobController>& GoogleAdMobController::instance() { return Session::current().adController; }

void GoogleAdMobController::awake() {
  engine::Ref<GoogleAdMobController>& instance = Session::of(engine()).adController;
  if (instance && instance.get() != this) {
    // A copy that came with a reloaded scene: the first controller stays the only one.
    engine().destroy(gameObject());
    return;
  }
  instance.reset(this);
  gameObject().dontDestroyOnLoad();
  RefreshInternet();
}

void GoogleAdMobController::RefreshInternet() {
  isInternet = engine().application().internetReachability() != engine::NetworkReachability::NotReachable;
}

void GoogleAdMobController::RequestInterstitial() {
  if (!isInternet) return;
  interstitialLoaded = false;
  ++interstitialLoadsStarted;
}

void GoogleAdMobController::ShowInterstitialAd() {
  if (!isInternet) return;
  if (!interstitialLoaded) return RequestInterstitial();
  interstitialLoaded = false;
  ++interstitialsShown;
}

void GoogleAdMobController::ShowRewardedAd() {
  if (!isInternet) return;
  if (!rewardedLoaded) {
    ++rewardedLoadsStarted;
    return;
  }
  rewardedLoaded = false;
  ++rewardedShown;
}

void GoogleAdMobController::reflect(engine::TypeBuilder<GoogleAdMobController>& t) {
  t.state("isInternet", &GoogleAdMobController::isInternet);
  t.op("RequestInterstitial", &GoogleAdMobController::RequestInterstitial);
  t.op("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
  t.op("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd);
}

TORVANE_DEFINE_TYPE(GoogleAdMobController)

}  // namespace torvane
