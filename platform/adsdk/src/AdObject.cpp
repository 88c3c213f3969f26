/*
 * Carries out what the game asks of an ad: load, show and destroy, and creation of the three
 * kinds. startLoad() and startShow() test their conditions in turn; the first that fails is
 * reported as a notice through AdNetworkWork, and only a request that passes them all reaches the
 * network or the presenter. Both return silently when the SDK is gone or the ad is destroyed,
 * while a destroyed banner's show() and hide() throw.
 */
#include "adsdk/AdObject.h"

#include "AdNetworkWork.h"
#include "HouseAdPresenter.h"
#include "adsdk/AdRequest.h"
#include "adsdk/AdSdk.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "engine/Engine.h"

namespace adsdk {

using detail::AdNetworkWork;

// weak_from_this() gives an empty pointer unless a shared_ptr already owns the SDK, so the SDK
// must be held by one before ads are made.
AdObject::AdObject(AdSdk& sdk, Kind kind, std::string adUnitId)
    : kind_(kind), adUnitId_(std::move(adUnitId)), sdk_(sdk.weak_from_this()) {}

void AdObject::startLoad(const AdRequest& request) {
  const std::shared_ptr<AdSdk> owner = sdk();
  if (!owner || isDestroyed()) return;
  // Counted before the checks, so a refused load adds to both the loads and the load failures.
  owner->counted().loads++;
  const std::shared_ptr<AdObject> self = shared_from_this();
  if (isLoading()) return AdNetworkWork::refuseLoad(*owner, self, {ErrorCode::InvalidRequest, "Invalid request: this ad is already loading."});
  if (adUnitId_.empty()) return AdNetworkWork::refuseLoad(*owner, self, {ErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty."});
  // A device without a network path reaches no ad network, whatever the run's setting.
  const bool deviceOnline = owner->engine().application().internetReachability() != engine::NetworkReachability::NotReachable;
  AdNetworkWork::load(*owner, self, deviceOnline ? owner->network() : NetworkMode::Offline);
}

void AdObject::startShow() {
  const std::shared_ptr<AdSdk> owner = sdk();
  if (!owner || isDestroyed()) return;
  const std::shared_ptr<AdObject> self = shared_from_this();
  if (!isLoaded()) {
    // Starting a load clears the shown mark, so an ad shown once and now reloading reports that it
    // has not loaded yet.
    return AdNetworkWork::failedToShow(*owner, self, AdNetworkWork::wasShown(*this)
        ? AdError{ErrorCode::NotReady, "The ad has already been shown."}
        : AdError{ErrorCode::NotReady, "The ad has not loaded yet."});
  }
  if (owner->presenter().fullScreenShowing())
    return AdNetworkWork::failedToShow(*owner, self, {ErrorCode::AlreadyShowing, "Another ad is already in front."});
  // Taking the failure also clears it, and the ad stays loaded, so the next show can succeed. It
  // comes after the test for another ad in front, so a show blocked there does not use it up.
  if (AdNetworkWork::takeShowFailure(*this))
    return AdNetworkWork::failedToShow(*owner, self, {ErrorCode::Internal, "The ad could not be presented."});
  try {
    owner->presenter().present(self);
  } catch (const std::exception& e) {
    owner->engine().log().error(std::string("adsdk: the ad could not be drawn: ") + e.what());
    return AdNetworkWork::failedToShow(*owner, self, {ErrorCode::Internal, "The ad could not be presented."});
  }
  // Reached only once the ad has been presented; a failed attempt leaves it loaded. The flags
  // change before the notices are queued, so handlers see the ad as used.
  AdNetworkWork::setLoaded(*this, false);
  AdNetworkWork::setShown(*this);
  AdNetworkWork::opened(*owner, self);
}

void AdObject::destroy() {
  // The exchange lets only the first call through, so the presenter withdraws the ad once.
  if (destroyed_.exchange(true)) return;
  loaded_ = false;
  if (const std::shared_ptr<AdSdk> owner = sdk()) owner->presenter().withdraw(*this);
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdSdk& sdk, std::string adUnitId) {
  // The constructor is private, which rules out make_shared. The ad must be owned by a shared_ptr
  // because loading and showing call shared_from_this().
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(sdk, std::move(adUnitId)));
}

std::shared_ptr<RewardedAd> RewardedAd::create(AdSdk& sdk, std::string adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(sdk, std::move(adUnitId)));
}

std::shared_ptr<BannerView> BannerView::create(AdSdk& sdk, std::string adUnitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> banner(new BannerView(sdk, std::move(adUnitId), size, position));
  // The presenter gets the banner at creation, before a load has been asked for.
  sdk.presenter().addBanner(banner);
  return banner;
}

void BannerView::show() {
  if (isDestroyed()) throw BannerError("the banner was destroyed");
  hidden_ = false;
}

void BannerView::hide() {
  if (isDestroyed()) throw BannerError("the banner was destroyed");
  hidden_ = true;
}

}  // namespace adsdk
