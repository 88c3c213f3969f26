// The ad controller: start-up, the network gate, every reaction to the SDK's notices on the main
// thread the frame after, the rewarded money, replacing ads, and the one controller of a run.
#include "AdControllerFixture.h"
#include "adsdk/AdRequest.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "core/Session.h"
#include "engine/audio/AudioSource.h"

using namespace adstest;
using adsdk::NetworkMode;
using torvane::GoogleAdMobController;

TEST_F(AdController, StartsTheSdkWithItsSettingsAndAsksForTheFirstVideoOnceItIsReady) {
  open(NetworkMode::Fill);
  EXPECT_TRUE(sdk().pausesAppWhileFullScreen());
  EXPECT_EQ(sdk().requestConfiguration().tagForChildDirectedTreatment, -1);
  EXPECT_EQ(sdk().requestConfiguration().testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", "3F2A9C4E7B1D5A60E8C2F4B9D7A1E356"}));
  EXPECT_EQ(ads->CreateAdRequest().keywords(), std::vector<std::string>{"first-person-games"});
  EXPECT_EQ(loads(), 0);
  until([&] { return e->log().contains("Initialization complete.", engine::LogLevel::Info); });
  EXPECT_EQ(loads(), 0) << "the first video is asked for by an action queued for the next frame";
  e->tick(1.0 / 60);
  EXPECT_EQ(loads(), 1);
  ASSERT_TRUE(ads->rewardedAd);
  until([&] { return ads->rewardedAd->isLoaded(); });
  EXPECT_TRUE(events.empty());
  e->tick(1.0 / 60);
  EXPECT_EQ(events, (std::vector<Raised>{{"loaded", 1}}));
  EXPECT_TRUE(GoogleAdMobController::instance().get() == ads);
}

// The SDK raises a failure on its thread; nothing of the game changes that frame. The frame after,
// the controller asks for the next interstitial and then raises the event list, in that order.
TEST_F(AdController, ANoticeChangesNothingUntilTheNextFrameAndThenReactsInOrder) {
  open(NetworkMode::Fill);
  until([&] { return ads->rewardedAd && ads->rewardedAd->isLoaded(); });
  e->tick(1.0 / 60);
  events.clear();
  sdk().setNetwork(NetworkMode::NoFill);
  ads->RequestInterstitial();
  const int asked = loads();
  const int failures = sdk().counts().loadFailures;
  until([&] { return sdk().counts().loadFailures > failures; });
  EXPECT_EQ(loads(), asked) << "the failure is in, the reaction waits";
  EXPECT_TRUE(events.empty());
  e->tick(1.0 / 60);
  EXPECT_EQ(events, (std::vector<Raised>{{"failed to load", asked + 1}}));
  EXPECT_EQ(loads(), asked + 1);
}

TEST_F(AdController, AShowWhileTheInterstitialLoadsDestroysItAndStartsAFreshLoad) {
  open(NetworkMode::Fill);
  ads->RequestInterstitial();
  const std::shared_ptr<adsdk::InterstitialAd> loading = ads->interstitialAd;
  ads->ShowInterstitialAd();
  EXPECT_TRUE(loading->isDestroyed());
  ASSERT_NE(ads->interstitialAd, loading);
  EXPECT_TRUE(ads->interstitialAd->isLoading());
  EXPECT_FALSE(sdk().fullScreenAdShowing());
  until([&] { return ads->interstitialAd->isLoaded(); });
  seconds(2);
  EXPECT_EQ(count("loaded"), 2) << "the fresh interstitial and the first video; the destroyed one tells nothing";

  ads->ShowInterstitialAd();
  EXPECT_TRUE(sdk().fullScreenAdShowing());
  seconds(5.1);
  const int before = loads();
  EXPECT_EQ(click("AdSdk/Interstitial/Frame/Close"), "");
  seconds(0.1);
  EXPECT_EQ(loads(), before + 1) << "a closed interstitial is replaced at once";
  EXPECT_EQ(count("opening"), 1);
  EXPECT_EQ(count("closed"), 1);
}

TEST_F(AdController, WithoutANetworkPathNoRequestOrShowDoesAnything) {
  open(NetworkMode::Fill, false);
  EXPECT_FALSE(ads->isInternet);
  seconds(1);  // the SDK is ready: its first-video request finds no network
  using Operation = void (GoogleAdMobController::*)();
  const Operation operations[] = {&GoogleAdMobController::RequestSmallBannerAd, &GoogleAdMobController::ShowSmallBanner,
                                  &GoogleAdMobController::RequestInterstitial, &GoogleAdMobController::ShowInterstitialAd,
                                  &GoogleAdMobController::RequestRewarded, &GoogleAdMobController::ShowRewardedAd,
                                  &GoogleAdMobController::HideSmallBanner, &GoogleAdMobController::DestroyBannerAd,
                                  &GoogleAdMobController::DestroyInterstitialAd};
  GoogleAdMobController& controller = *ads;
  for (Operation op : operations) (controller.*op)();
  seconds(2);
  EXPECT_EQ(loads(), 0);
  EXPECT_FALSE(ads->interstitialAd || ads->rewardedAd || ads->SmallbannerView);
  EXPECT_FALSE(at("AdSdk"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(errors(), 0);
}

TEST_F(AdController, AWatchedVideoPaysExactly250OnceSavesAndAsksForOneNewVideo) {
  open(NetworkMode::Fill);
  until([&] { return ads->rewardedAd && ads->rewardedAd->isLoaded(); });
  const int before = loads();
  engine::AudioSource& music = *at("Music")->getComponent<engine::AudioSource>();
  ASSERT_TRUE(music.isPlaying());
  ads->ShowRewardedAd();
  seconds(15.2);
  EXPECT_FALSE(music.isPlaying()) << "the main menu's music waits while the video is open";
  EXPECT_EQ(money(), 350);
  EXPECT_EQ(savedMoney(), 350);
  EXPECT_EQ(balance->text, "350");
  EXPECT_EQ(loads(), before + 1);
  EXPECT_EQ(click("AdSdk/RewardedVideo/Frame/Close"), "");
  seconds(2);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(money(), 350);
  EXPECT_EQ(loads(), before + 1) << "the paid video was already replaced";
  EXPECT_EQ(count("reward"), 1);
  EXPECT_EQ(count("opening"), 1);
  EXPECT_EQ(count("closed"), 1);
}

TEST_F(AdController, ASkippedVideoPaysNothingAndTheNextOfferHasANewOne) {
  open(NetworkMode::Fill);
  until([&] { return ads->rewardedAd && ads->rewardedAd->isLoaded(); });
  const auto watched = ads->rewardedAd;
  const int before = loads();
  ads->ShowRewardedAd();
  seconds(3);
  EXPECT_EQ(click("AdSdk/RewardedVideo/Frame/Close"), "");
  seconds(0.1);
  EXPECT_EQ(money(), 100);
  EXPECT_EQ(count("reward"), 0);
  EXPECT_EQ(loads(), before + 1);
  EXPECT_NE(ads->rewardedAd, watched);
  until([&] { return ads->rewardedAd->isLoaded(); });
  ads->ShowRewardedAd();
  EXPECT_TRUE(sdk().fullScreenAdShowing());
}

TEST_F(AdController, AVideoWatchedAfterTheMainMenuWentPaysOnceWithoutAFault) {
  open(NetworkMode::Fill);
  until([&] { return ads->rewardedAd && ads->rewardedAd->isLoaded(); });
  ads->ShowRewardedAd();
  seconds(2);
  e->destroy(menu->gameObject());  // the scene changed under the video
  seconds(14);
  EXPECT_EQ(click("AdSdk/RewardedVideo/Frame/Close"), "");
  seconds(2);
  EXPECT_EQ(money(), 350);
  EXPECT_EQ(savedMoney(), 350);
  EXPECT_EQ(count("reward"), 1);
  EXPECT_EQ(errors(), 0);
}

TEST_F(AdController, ConfirmingTheVideoOfferBeforeAnyVideoExistsOnlyStartsALoad) {
  open(NetworkMode::Fill);
  ASSERT_FALSE(ads->rewardedAd);
  ads->ShowRewardedAd();
  ASSERT_TRUE(ads->rewardedAd);
  EXPECT_TRUE(ads->rewardedAd->isLoading());
  EXPECT_FALSE(sdk().fullScreenAdShowing());
  EXPECT_EQ(loads(), 1);
}

TEST_F(AdController, AnInterstitialThatFailsToShowIsLoggedAndReplaced) {
  open(NetworkMode::Fill);
  ads->RequestInterstitial();
  until([&] { return ads->interstitialAd->isLoaded() && ads->rewardedAd && ads->rewardedAd->isLoaded(); });
  ads->ShowRewardedAd();  // in front: the interstitial cannot show over it
  ads->ShowInterstitialAd();
  const int before = loads();
  seconds(0.1);
  EXPECT_TRUE(e->log().contains("Interstitial ad failed to show.", engine::LogLevel::Info));
  EXPECT_EQ(loads(), before + 1);
  EXPECT_EQ(count("failed to show"), 0) << "the list is the rewarded video's";
}

// The main menu binds the failure to its no-video panel.
TEST_F(AdController, ARewardedVideoThatCannotShowRaisesItsFailureList) {
  open(NetworkMode::Fill);
  ASSERT_FALSE(at("DialogCanvas/NoVideoPanel")->activeInHierarchy());
  ads->RequestRewarded();
  ads->ShowRewardedAd();  // held, but not loaded yet
  seconds(0.1);
  EXPECT_EQ(count("failed to show"), 1);
  EXPECT_TRUE(at("DialogCanvas/NoVideoPanel")->activeInHierarchy());
  EXPECT_EQ(money(), 100);
}

// A network with nothing to give: every failed interstitial load is followed by another, the
// first at once and the ones after paced (2, 4, 8, 16, 32, 32 s after the failure); the failure
// list hears of each. A load that fills starts the pacing again, and without a network path the
// waiting load is not started.
TEST_F(AdController, FailingLoadsAreAskedForAgainPacedWhileTheFlagSaysThereIsANetwork) {
  open(NetworkMode::NoFill);
  ads->RequestInterstitial();
  // When each interstitial was asked for, and when each failed (the SDK's answer), in seconds.
  std::vector<double> asked{e->unscaledTime()}, failedAt;
  const adsdk::InterstitialAd* current = ads->interstitialAd.get();
  bool failureSeen = false;
  const auto frames = [&](double s) {
    for (int f = 0; f < static_cast<int>(s * 60); ++f) {
      e->tick(1.0 / 60);
      if (ads->interstitialAd.get() != current) {
        current = ads->interstitialAd.get();
        asked.push_back(e->unscaledTime());
        failureSeen = false;
      } else if (!failureSeen && !current->isLoading() && !current->isLoaded()) {
        failedAt.push_back(e->unscaledTime());
        failureSeen = true;
      }
    }
  };
  frames(150);
  const double waits[] = {0, 2, 4, 8, 16, 32, 32};
  ASSERT_GE(failedAt.size(), std::size(waits));
  ASSERT_GE(asked.size(), std::size(waits) + 1);
  for (std::size_t i = 0; i < std::size(waits); ++i)  // heard the frame after the answer; a frame's slack
    EXPECT_NEAR(asked[i + 1] - failedAt[i], waits[i] + 1.5 / 60, 0.6 / 60) << "re-request " << i + 1;
  EXPECT_LE(asked.size(), 10u) << "once paced, about one load every half minute";
  EXPECT_GE(count("failed to load"), static_cast<int>(failedAt.size())) << "every failure is told";

  // The network fills again: the waiting load fills, and the next failure is answered at once.
  sdk().setNetwork(NetworkMode::Fill);
  frames(34);
  ASSERT_TRUE(ads->interstitialAd->isLoaded());
  sdk().setNetwork(NetworkMode::NoFill);
  ads->RequestInterstitial();
  frames(0.1);
  const std::size_t failures = failedAt.size(), requests = asked.size();
  frames(1.6);
  ASSERT_EQ(failedAt.size(), failures + 1);
  ASSERT_EQ(asked.size(), requests + 1);
  EXPECT_NEAR(asked.back() - failedAt.back(), 1.0 / 60, 0.5 / 60);

  // That one fails too and waits; without a network path the waiting load never starts.
  frames(1.6);
  ASSERT_EQ(failedAt.size(), failures + 2);
  ads->isInternet = false;
  const int loadsThen = loads();
  frames(80);
  EXPECT_EQ(loads(), loadsThen);
  EXPECT_EQ(sdk().pendingNetworkWork(), 0u);
}

TEST_F(AdController, TheBannerLoadsAtTheBottomLeftHidesShowsAndIsNotTriedAgainAfterAFailure) {
  open(NetworkMode::Fill);
  ads->ShowSmallBanner();  // no banner yet: nothing happens
  ads->HideSmallBanner();
  ads->RequestSmallBannerAd();
  until([&] { return at("AdSdk/Banner") != nullptr; });
  ads->HideSmallBanner();
  e->tick(1.0 / 60);
  EXPECT_FALSE(at("AdSdk/Banner")->activeSelf());
  ads->ShowSmallBanner();
  e->tick(1.0 / 60);
  EXPECT_TRUE(at("AdSdk/Banner")->activeSelf());
  ads->DestroyBannerAd();
  e->tick(1.0 / 60);
  EXPECT_FALSE(at("AdSdk/Banner"));
  ads->ShowSmallBanner();

  sdk().setNetwork(NetworkMode::NoFill);
  events.clear();
  const int before = loads();
  ads->RequestSmallBannerAd();
  seconds(5);
  EXPECT_EQ(loads(), before + 1);
  EXPECT_EQ(count("failed to load"), 1);
  EXPECT_EQ(errors(), 0);
}

// The result scene carries a copy of the controller whose event lists pause its music while an ad
// is open. The run's controller takes those bindings over; a scene loaded again replaces them.
TEST_F(AdController, ASecondControllerRemovesItselfAndHandsItsScenesBindingsToTheFirst) {
  open(NetworkMode::Fill);
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(e->loadSceneNow("GameOver"));
    EXPECT_EQ(GoogleAdMobController::instance().get(), ads);
    ASSERT_EQ(ads->OnAdOpeningEvent.calls().size(), 1u);
    const engine::EventCall& call = ads->OnAdOpeningEvent.calls().front();
    EXPECT_EQ(call.target->name(), "Music");
    EXPECT_EQ(call.operation, "Pause");
    ASSERT_EQ(ads->OnAdClosedEvent.calls().size(), 1u);
    EXPECT_EQ(ads->OnAdClosedEvent.calls().front().operation, "UnPause");
    e->tick(1.0 / 60);
    EXPECT_EQ(e->findObjectsOfType<GoogleAdMobController>(true).size(), 1u);
  }
  seconds(1);
  int started = 0;
  for (const auto& line : e->log().lines()) started += line.text == "Initialization complete.";
  EXPECT_EQ(started, 1) << "a copy never starts the SDK again";
}
