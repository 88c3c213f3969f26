/*
 * Takes each ad through one cycle: a request method creates the ad, subscribes its reactions and
 * starts the load, and the SDK's notices come back through onMainThread() to those reactions,
 * which raise scene event lists and may request a replacement. awake() has to run first, because
 * it claims the session's slot and creates `self_`, the holder that the handlers capture. start()
 * then configures and initializes the SDK, and its completion asks for the first rewarded video.
 * Two LoadRetry objects, polled in update(), space out interstitial and rewarded loads that keep
 * failing.
 */
#include "ads/GoogleAdMobController.h"

#include "adsdk/AdRequest.h"
#include "adsdk/AdSdk.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "ads/HouseAdFacts.h"
#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "menus/MainMenuu.h"

namespace torvane {

engine::Ref<GoogleAdMobController>& GoogleAdMobController::instance() { return Session::current().adController; }

adsdk::AdSdk& GoogleAdMobController::sdk() const { return adsdk::AdSdk::of(engine()); }

// ---- lifecycle --------------------------------------------------------------------------------

void GoogleAdMobController::awake() {
  // A reference to the session's own slot, so that the reset() further down publishes this
  // controller to instance().
  engine::Ref<GoogleAdMobController>& live = Session::of(engine()).adController;
  RefreshInternet();
  if (live && live.get() != this) {
    // A copy that came with a reloaded scene: the first controller stays the only one, and from now
    // on it is this scene's event lists that hear of the ads.
    live->adoptSceneBindings(*this);
    engine().destroy(gameObject());
    return;
  }
  live.reset(this);
  // Handlers share this holder instead of keeping `this`: it outlives the controller for as long
  // as a handler has it, and its get() tells a late notice that the controller has gone.
  self_ = std::make_shared<const engine::Ref<GoogleAdMobController>>(this);
  gameObject().dontDestroyOnLoad();
}

void GoogleAdMobController::start() {
  // A copy left awake() before `self_` was set, so going on would give the SDK callbacks an empty
  // holder.
  if (instance().get() != this) return;  // a copy on its way out
  adsdk::AdSdk& ads = sdk();
  // The settings go in before initialize(), because its completion leads straight to the first
  // video load.
  ads.setPauseAppWhileFullScreen(true);
  ads.setRequestConfiguration({adsdk::kChildDirectedUnspecified, {adsdk::kSimulatorDeviceId, testDeviceIdentifier}});
  ads.setHouseAdValues(houseAdFacts);
  // The completion comes on the SDK's thread: it is handed to the main thread like every notice.
  auto self = self_;
  // Fetched now, so that the completion on the SDK's thread can post without touching the
  // controller.
  adsdk::MainThreadExecutor* executor = &ads.executor();
  ads.initialize([self, executor](const adsdk::InitStatus& status) {
    // Holder and status are captured by value, since the work runs after the callback that
    // received them has returned.
    executor->post([self, status] {
      if (GoogleAdMobController* controller = self->get()) controller->HandleInitCompleteAction(status);
    });
  });
}

void GoogleAdMobController::update() {
  const double now = engine().unscaledTime();
  // due() clears the waiting mark as it answers true, so one failed load leads to one paced load
  // and not to one in each frame.
  if (interstitialRetry_.due(now)) RequestInterstitial();
  if (rewardedRetry_.due(now)) RequestRewarded();
}

// Runs on the surviving controller. For each of the six lists it first drops calls whose targets
// went with the old scene, then appends the copy's calls.
void GoogleAdMobController::adoptSceneBindings(GoogleAdMobController& copy) {
  for (auto list : {&GoogleAdMobController::OnAdLoadedEvent, &GoogleAdMobController::OnAdFailedToLoadEvent,
                    &GoogleAdMobController::OnAdOpeningEvent, &GoogleAdMobController::OnAdFailedToShowEvent,
                    &GoogleAdMobController::OnUserEarnedRewardEvent, &GoogleAdMobController::OnAdClosedEvent}) {
    (this->*list).forgetGoneTargets();
    // Appended and not assigned: a binding whose target is still alive keeps working beside the
    // new scene's bindings.
    for (const engine::EventCall& call : (copy.*list).calls()) (this->*list).add(call);
  }
}

void GoogleAdMobController::RefreshInternet() {
  // Any kind of connection counts; only NotReachable makes the flag false.
  isInternet = engine().application().internetReachability() != engine::NetworkReachability::NotReachable;
}

// ---- operations -------------------------------------------------------------------------------

void GoogleAdMobController::HandleInitCompleteAction(const adsdk::InitStatus&) {
  engine::Debug::log("Initialization complete.");
  // The first video is requested from a separate piece of executor work, which looks the
  // controller up again in case it has gone by then.
  auto self = self_;
  sdk().executor().post([self] {
    if (GoogleAdMobController* controller = self->get()) controller->RequestRewarded();
  });
}

adsdk::AdRequest GoogleAdMobController::CreateAdRequest() const {
  return adsdk::AdRequest::Builder().addKeyword(requestKeyword).build();
}

void GoogleAdMobController::RequestSmallBannerAd() {
  if (!isInternet) return;
  // Destroying the old banner also silences it: reactions of its that are still queued find
  // isDestroyed() true and are dropped.
  if (SmallbannerView) SmallbannerView->destroy();
  SmallbannerView = adsdk::BannerView::create(sdk(), SmallBannerId, adsdk::kBannerSize, adsdk::AdPosition::BottomLeft);
  // Subscribed before load(), so that no outcome of the load can arrive without a listener.
  subscribe(*SmallbannerView);
  SmallbannerView->load(CreateAdRequest());
}

void GoogleAdMobController::ShowSmallBanner() {
  if (!isInternet) return;
  try {
    if (SmallbannerView) SmallbannerView->show();
  } catch (const std::exception&) {
    // A banner that cannot show (destroyed) shows nothing; the player sees no error.
  }
}

// Does not read `isInternet`, so a banner already on the screen can still be taken off after the
// network is lost.
void GoogleAdMobController::HideSmallBanner() {
  try {
    if (SmallbannerView) SmallbannerView->hide();
  } catch (const std::exception&) {
  }
}

void GoogleAdMobController::DestroyBannerAd() {
  // Releasing the pointer alone would not stop queued reactions, because each holds a share of the
  // ad; the destroyed mark does.
  if (SmallbannerView) SmallbannerView->destroy();
  SmallbannerView.reset();
}

void GoogleAdMobController::RequestInterstitial() {
  if (!isInternet) return;
  interstitialRetry_.cancel();  // this load is the one a paced retry would have started
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd = adsdk::InterstitialAd::create(sdk(), androidAdmobInterstitialId);
  subscribe(*interstitialAd);
  interstitialAd->load(CreateAdRequest());
  // Counts only loads that were really started: a call turned back by the missing network does not
  // get this far.
  ++interstitialLoadsStarted;
}

void GoogleAdMobController::ShowInterstitialAd() {
  if (!isInternet) return;
  // When the ad is absent or still loading, this call shows nothing and starts a new load, which
  // replaces the unfinished one.
  if (interstitialAd && interstitialAd->isLoaded()) return interstitialAd->show();
  RequestInterstitial();
}

void GoogleAdMobController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd.reset();
}

void GoogleAdMobController::RequestRewarded() {
  if (!isInternet) return;
  rewardedRetry_.cancel();
  // Not destroyed, unlike a replaced interstitial: RewardEarned() comes here before the paid video
  // reports its close, and that notice must still pass the isDestroyed() test to raise
  // OnAdClosedEvent.
  rewardedAd = adsdk::RewardedAd::create(sdk(), androidAdmobRewardedId);  // the previous one is dropped
  subscribe(*rewardedAd);
  rewardedAd->load(CreateAdRequest());
  ++rewardedLoadsStarted;
}

void GoogleAdMobController::ShowRewardedAd() {
  if (!isInternet) return;
  if (rewardedAd) return rewardedAd->show();  // loaded or not: the SDK says when it cannot show
  RequestRewarded();
}

void GoogleAdMobController::RewardEarned() {
  // Payment comes before the new request, so it does not depend on the network: RequestRewarded()
  // may return at once, but the money has been given.
  payReward();
  RequestRewarded();
}

void GoogleAdMobController::payReward() {
  // Both the menu and its controller must exist for this route; if either is absent, the code
  // below pays into the progress record directly.
  if (MainMenuu::hasInstance() && MainMenuu::Instance().controller) {
    MainMenuu::Instance().controller->RewardedMoney();
    return;
  }
  // The menu that offered the video has gone (the scene changed while it played): the player is
  // paid all the same, and the money saved at once; there is no balance text to refresh.
  GameData& data = *SingltonClass::Instance()->data;
  // Changes the record that SingltonClass holds, not a copy, so the running game and the saved
  // file agree on the balance. A live holder with data is needed here.
  data.balance += MainMenuu::kRewardedVideoMoney;
  SaveLoadManager::SaveData(data);
}

void GoogleAdMobController::PrintStatus(std::string message) {
  engine::Debug::log(message);
  sdk().executor().post([] {});
}

// ---- the SDK's notices --------------------------------------------------------------------------

template <class Ad, class... Args>
auto GoogleAdMobController::onMainThread(void (GoogleAdMobController::*reaction)(Ad&, Args...)) {
  // The handler captures the holder and the executor but not `this`, since it may be called on the
  // SDK's thread after the controller has gone.
  auto self = self_;
  adsdk::MainThreadExecutor* executor = &sdk().executor();  // the SDK outlives its thread's notices
  return [self, executor, reaction](Ad& ad, const std::remove_cvref_t<Args>&... args) {
    // A share in the ad keeps it alive while the reaction waits in the queue, even if the
    // controller replaces it meanwhile. The cast restores the concrete type that the reaction
    // expects.
    auto raiser = std::static_pointer_cast<Ad>(ad.shared_from_this());
    // The arguments are copied because the notice's references may end before the reaction runs;
    // `mutable` lets the copies be moved on into it.
    auto run = [self, raiser, reaction, args...]() mutable {
      GoogleAdMobController* controller = self->get();
      // Tested when the reaction runs and not when it is queued, because controller and ad can
      // both go in between.
      if (!controller || raiser->isDestroyed()) return;  // a reaction for an ad that has gone is dropped
      (controller->*reaction)(*raiser, std::move(args)...);
    };
    // A notice raised on the main thread is handled before it returns; one from another thread
    // waits for the executor.
    if (executor->onMainThread()) run();
    else executor->post(std::move(run));
  };
}

void GoogleAdMobController::raise(engine::EventList& list) {
  list.forgetGoneTargets();  // calls bound in a scene that has since been unloaded
  list.invoke();
}

void GoogleAdMobController::subscribe(adsdk::BannerView& banner) {
  banner.onAdLoaded.subscribe(onMainThread(&GoogleAdMobController::BannerLoaded));
  banner.onAdFailedToLoad.subscribe(onMainThread(&GoogleAdMobController::BannerFailedToLoad));
  banner.onAdOpening.subscribe(onMainThread(&GoogleAdMobController::BannerOpening));
  banner.onAdClosed.subscribe(onMainThread(&GoogleAdMobController::BannerClosed));
  banner.onPaidEvent.subscribe([](adsdk::BannerView&, const adsdk::AdValue&) {});
}

void GoogleAdMobController::subscribe(adsdk::InterstitialAd& ad) {
  ad.onAdLoaded.subscribe(onMainThread(&GoogleAdMobController::InterstitialLoaded));
  ad.onAdFailedToLoad.subscribe(onMainThread(&GoogleAdMobController::InterstitialFailedToLoad));
  ad.onAdOpening.subscribe(onMainThread(&GoogleAdMobController::InterstitialOpening));
  ad.onAdClosed.subscribe(onMainThread(&GoogleAdMobController::InterstitialClosed));
  ad.onAdFailedToShow.subscribe(onMainThread(&GoogleAdMobController::InterstitialFailedToShow));
}

void GoogleAdMobController::subscribe(adsdk::RewardedAd& ad) {
  ad.onAdLoaded.subscribe(onMainThread(&GoogleAdMobController::RewardedLoaded));
  ad.onAdFailedToLoad.subscribe(onMainThread(&GoogleAdMobController::RewardedFailedToLoad));
  ad.onAdOpening.subscribe(onMainThread(&GoogleAdMobController::RewardedOpening));
  ad.onAdFailedToShow.subscribe(onMainThread(&GoogleAdMobController::RewardedFailedToShow));
  ad.onUserEarnedReward.subscribe(onMainThread(&GoogleAdMobController::RewardedEarned));
  ad.onAdClosed.subscribe(onMainThread(&GoogleAdMobController::RewardedClosed));
}

void GoogleAdMobController::BannerLoaded(adsdk::BannerView&) { raise(OnAdLoadedEvent); }
// No retry for banners: after a failure the next load comes only from another
// RequestSmallBannerAd().
void GoogleAdMobController::BannerFailedToLoad(adsdk::BannerView&, adsdk::AdError) { raise(OnAdFailedToLoadEvent); }
void GoogleAdMobController::BannerOpening(adsdk::BannerView&) { raise(OnAdOpeningEvent); }
void GoogleAdMobController::BannerClosed(adsdk::BannerView&) { raise(OnAdClosedEvent); }

void GoogleAdMobController::InterstitialLoaded(adsdk::InterstitialAd&) {
  // Ends the row of failures, so that the next failed load is again followed by one at once.
  interstitialRetry_.filled();
  raise(OnAdLoadedEvent);
}

void GoogleAdMobController::InterstitialFailedToLoad(adsdk::InterstitialAd&, adsdk::AdError) {
  // The request destroys the very ad whose notice is being handled; the share held in
  // onMainThread() keeps the object valid until this returns.
  if (interstitialRetry_.failed(engine().unscaledTime())) RequestInterstitial();  // else update() starts it later
  raise(OnAdFailedToLoadEvent);
}

void GoogleAdMobController::InterstitialOpening(adsdk::InterstitialAd&) { raise(OnAdOpeningEvent); }

void GoogleAdMobController::InterstitialClosed(adsdk::InterstitialAd&) {
  // An interstitial is used up by one showing. Its replacement is requested before the event, so
  // listeners already find the new load under way when there is a network.
  RequestInterstitial();
  raise(OnAdClosedEvent);
}

// Logs and replaces the ad but raises no list: OnAdFailedToShowEvent is left to the rewarded
// video.
void GoogleAdMobController::InterstitialFailedToShow(adsdk::InterstitialAd&, adsdk::AdError) {
  PrintStatus("Interstitial ad failed to show.");
  RequestInterstitial();
}

void GoogleAdMobController::RewardedLoaded(adsdk::RewardedAd&) {
  rewardedRetry_.filled();
  raise(OnAdLoadedEvent);
}

void GoogleAdMobController::RewardedFailedToLoad(adsdk::RewardedAd&, adsdk::AdError) {
  if (rewardedRetry_.failed(engine().unscaledTime())) RequestRewarded();
  raise(OnAdFailedToLoadEvent);
}

void GoogleAdMobController::RewardedOpening(adsdk::RewardedAd&) { raise(OnAdOpeningEvent); }
// No new load is requested: ShowRewardedAd() also tries a video that is still loading, and
// replacing it here would abandon that load.
void GoogleAdMobController::RewardedFailedToShow(adsdk::RewardedAd&, adsdk::AdError) { raise(OnAdFailedToShowEvent); }

void GoogleAdMobController::RewardedEarned(adsdk::RewardedAd&, adsdk::Reward) {
  // Paid before the event is raised, so that listeners reading the balance see the new amount.
  RewardEarned();  // the notice's own type and amount are not read: every video pays the same
  raise(OnUserEarnedRewardEvent);
}

// The identity test matters as much as the reward test: a video that is no longer the current one
// already has a successor, which must not be replaced again.
void GoogleAdMobController::RewardedClosed(adsdk::RewardedAd& video) {
  // A video closed before its reward can never be shown again: a new one is asked for, so that the
  // next offer has something to show. One that paid has already been replaced.
  if (!video.rewardEarned() && rewardedAd.get() == &video) RequestRewarded();
  raise(OnAdClosedEvent);
}

// ---- registration -------------------------------------------------------------------------------

void GoogleAdMobController::reflect(engine::TypeBuilder<GoogleAdMobController>& t) {
  t.field("androidAdmobId", &GoogleAdMobController::androidAdmobId)
      .field("SmallBannerId", &GoogleAdMobController::SmallBannerId)
      .field("androidAdmobInterstitialId", &GoogleAdMobController::androidAdmobInterstitialId)
      .field("androidAdmobRewardedId", &GoogleAdMobController::androidAdmobRewardedId)
      .field("OnAdLoadedEvent", &GoogleAdMobController::OnAdLoadedEvent)
      .field("OnAdFailedToLoadEvent", &GoogleAdMobController::OnAdFailedToLoadEvent)
      .field("OnAdOpeningEvent", &GoogleAdMobController::OnAdOpeningEvent)
      .field("OnAdFailedToShowEvent", &GoogleAdMobController::OnAdFailedToShowEvent)
      .field("OnUserEarnedRewardEvent", &GoogleAdMobController::OnUserEarnedRewardEvent)
      .field("OnAdClosedEvent", &GoogleAdMobController::OnAdClosedEvent)
      .field("rewardtype", &GoogleAdMobController::rewardtype)
      .field("testDeviceIdentifier", &GoogleAdMobController::testDeviceIdentifier)
      .field("requestKeyword", &GoogleAdMobController::requestKeyword);
  // Registered as state, apart from the fields above, because these values are measured or counted
  // while the game runs.
  t.state("isInternet", &GoogleAdMobController::isInternet)
      .state("interstitialLoadsStarted", &GoogleAdMobController::interstitialLoadsStarted)
      .state("rewardedLoadsStarted", &GoogleAdMobController::rewardedLoadsStarted);
  t.op("RequestSmallBannerAd", &GoogleAdMobController::RequestSmallBannerAd)
      .op("ShowSmallBanner", &GoogleAdMobController::ShowSmallBanner)
      .op("HideSmallBanner", &GoogleAdMobController::HideSmallBanner)
      .op("DestroyBannerAd", &GoogleAdMobController::DestroyBannerAd)
      .op("RequestInterstitial", &GoogleAdMobController::RequestInterstitial)
      .op("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd)
      .op("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd)
      .op("RequestRewarded", &GoogleAdMobController::RequestRewarded)
      .op("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd)
      .op("RewardEarned", &GoogleAdMobController::RewardEarned)
      .op("PrintStatus", &GoogleAdMobController::PrintStatus)
      .op("RefreshInternet", &GoogleAdMobController::RefreshInternet);
}

TORVANE_DEFINE_TYPE(GoogleAdMobController)

}  // namespace torvane
