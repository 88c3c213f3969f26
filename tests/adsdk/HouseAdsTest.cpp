// What the player sees: the house interstitial, the rewarded video and the banner over the game,
// the game's input held while a full-screen ad is in front, and what closing them says.
#include "AdSdkFixture.h"
#include "adsdk/AdRequest.h"
#include "adsdk/BannerView.h"
#include "adsdk/HouseAdView.h"
#include "adsdk/HouseBannerView.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace adsdktest;
using adsdk::HouseAdView;

namespace {

// The tests reach an ad through its object path in the scene. view, click and textAt dereference
// what at() finds, so the object has to exist: run a frame after show() before looking it up.
class HouseAds : public SdkTest {
 protected:
  template <class Ad>
  std::shared_ptr<Ad> loaded(const char* unit) {
    auto ad = Ad::create(sdk(), unit);
    ad->load(adsdk::AdRequest::Builder().build());
    until([&] { return ad->isLoaded(); });
    return ad;
  }
  engine::GameObject* at(const std::string& path) { return e->findByPath(path); }
  HouseAdView& view(const std::string& path) { return *at(path)->getComponent<HouseAdView>(); }
  std::string click(const std::string& path) { return engine::UiSystem::of(*e).click(*at(path)); }
  std::string textAt(const std::string& path) { return at(path)->getComponent<engine::Text>()->text; }
};

}  // namespace

TEST_F(HouseAds, AnInterstitialHoldsTheGamesInputAndLetsItselfBeClosedAfterItsCountdown) {
  Recorder r(sdk());
  auto ad = loaded<adsdk::InterstitialAd>("unit");
  ad->onAdClosed.subscribe(r.note<adsdk::InterstitialAd&>("closed"));
  // No release is queued for W in this test, so when the game sees the key again at the end, it is
  // this same press coming back and not a new one.
  e->input().queueKey(engine::Key::W, true);  // held from before the ad
  e->tick(1.0 / 60);
  ad->show();
  e->tick(1.0 / 60);
  ASSERT_TRUE(at("AdSdk/Interstitial"));
  EXPECT_TRUE(sdk().fullScreenAdShowing());
  EXPECT_FALSE(e->input().getKey(engine::Key::W)) << "the game's keys are the ad's";
  EXPECT_TRUE(e->input().deviceKey(engine::Key::W));
  EXPECT_EQ(textAt("AdSdk/Interstitial/Frame/Countdown"), "Close in 5");
  EXPECT_NE(click("AdSdk/Interstitial/Frame/Close"), "") << "no close button yet";
  e->input().queueKey(engine::Key::Escape, true);
  e->input().queueKey(engine::Key::Escape, false);
  seconds(4.5);
  EXPECT_TRUE(at("AdSdk/Interstitial")) << "the back key does nothing before the close button shows";

  // One frame and 4.5 s (270 frames) have run since show(), about 4.52 s. These 36 frames bring it
  // to about 5.12 s, just past the five-second countdown.
  seconds(0.6);
  EXPECT_TRUE(view("AdSdk/Interstitial").closable);
  EXPECT_EQ(click("AdSdk/Interstitial/Frame/Close"), "");
  seconds(0.1);
  EXPECT_FALSE(at("AdSdk/Interstitial"));
  EXPECT_FALSE(sdk().fullScreenAdShowing());
  EXPECT_TRUE(e->input().getKey(engine::Key::W)) << "the game has its keys back";
  EXPECT_EQ(r.ran(), std::vector<std::string>{"closed"});
}

TEST_F(HouseAds, TheBackKeyClosesAnAdOnceItCanBeClosed) {
  auto ad = loaded<adsdk::InterstitialAd>("unit");
  ad->show();
  seconds(5.1);
  e->input().queueKey(engine::Key::Escape, true);
  seconds(0.1);
  EXPECT_FALSE(at("AdSdk/Interstitial"));
  // No release was queued, so the key is still down on the device although the ad is gone. Unlike
  // a key held from before the ad, this press must not reach the game afterwards.
  EXPECT_FALSE(e->input().getKey(engine::Key::Escape)) << "its press went to the ad";
}

TEST_F(HouseAds, ARewardedVideoPaysOnlyWhenItsCountdownCompletes) {
  // One time on each side of the 15 s countdown: 6 s gives just "closed", 16 s gives "reward" and
  // then "closed".
  for (const double watched : {6.0, 16.0}) {
    SCOPED_TRACE(watched);
    make(4);
    // The recorder keeps a reference to the SDK, so it has to be made after make() has replaced
    // the engine.
    Recorder r(sdk());
    auto video = loaded<adsdk::RewardedAd>("video");
    video->onUserEarnedReward.subscribe(r.note<adsdk::RewardedAd&, const adsdk::Reward&>("reward"));
    video->onAdClosed.subscribe(r.note<adsdk::RewardedAd&>("closed"));
    video->show();
    seconds(1);
    const std::string path = "AdSdk/RewardedVideo";
    EXPECT_EQ(textAt(path + "/Frame/Countdown"), "Reward in 14 s");
    EXPECT_EQ(textAt(path + "/Frame/Close/Label"), "Skip video");
    // Taken one second in and compared at 6 s and 16 s. The cards take turns, so another watching
    // time could meet the first card again.
    const int firstCard = view(path).card;
    seconds(watched - 1);
    EXPECT_NE(view(path).card, firstCard) << "a video shows its cards in turn";
    EXPECT_EQ(click(path + "/Frame/Close"), "") << "a video can be skipped at once";
    seconds(0.1);
    const bool complete = watched > 15;
    const std::vector<std::string> expected = complete ? std::vector<std::string>{"reward", "closed"} : std::vector<std::string>{"closed"};
    EXPECT_EQ(r.ran(), expected);
    EXPECT_EQ(video->rewardEarned(), complete);
    EXPECT_EQ(sdk().counts().rewards, complete ? 1 : 0);
  }
}

TEST_F(HouseAds, TheBannerSitsAtItsAnchorHidesShowsAndOpensInFull) {
  Recorder r(sdk());
  auto banner = adsdk::BannerView::create(sdk(), "banner", adsdk::kBannerSize, adsdk::AdPosition::BottomLeft);
  banner->onAdOpening.subscribe(r.note<adsdk::BannerView&>("opening"));
  banner->onAdClosed.subscribe(r.note<adsdk::BannerView&>("closed"));
  banner->onAdImpression.subscribe(r.note<adsdk::BannerView&>("impression"));
  banner->load(adsdk::AdRequest::Builder().build());
  until([&] { return at("AdSdk/Banner") != nullptr; });
  const auto rect = engine::RectTransform::screenRectOf(*at("AdSdk/Banner"));
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->x, 0, 0.5);
  // y is measured from the top: on a screen 720 high a banner 50 high starts at 670, and its lower
  // edge meets the screen's.
  EXPECT_NEAR(rect->y, e->application().screenHeight - 50, 0.5);
  EXPECT_NEAR(rect->width, 320, 0.5);
  EXPECT_NEAR(rect->height, 50, 0.5);

  banner->hide();
  e->tick(1.0 / 60);
  EXPECT_FALSE(at("AdSdk/Banner")->activeSelf());
  banner->show();
  e->tick(1.0 / 60);
  EXPECT_TRUE(at("AdSdk/Banner")->activeSelf());

  EXPECT_EQ(click("AdSdk/Banner"), "");
  seconds(0.1);
  ASSERT_TRUE(at("AdSdk/Interstitial")) << "the banner opened in full";
  EXPECT_TRUE(view("AdSdk/Interstitial").closable);
  EXPECT_EQ(click("AdSdk/Interstitial/Frame/Close"), "");
  seconds(0.1);
  // The impression belongs to the banner's appearance and comes ahead of the click that opened it;
  // hiding and showing the banner again added no second one.
  EXPECT_EQ(r.ran(), (std::vector<std::string>{"impression", "opening", "closed"}));

  banner->destroy();
  e->tick(1.0 / 60);
  EXPECT_FALSE(at("AdSdk/Banner"));
  // A destroyed banner throws when shown, whereas a destroyed interstitial takes show() without
  // complaint.
  EXPECT_THROW(banner->show(), adsdk::BannerError);
}

TEST_F(HouseAds, ADestroyedAdLeavesTheScreenWithoutANotice) {
  Recorder r(sdk());
  auto ad = loaded<adsdk::InterstitialAd>("unit");
  ad->onAdClosed.subscribe(r.note<adsdk::InterstitialAd&>("closed"));
  ad->show();
  e->tick(1.0 / 60);
  ad->destroy();
  // Six frames are enough for a closing notice to be raised and handed over, so the empty list
  // below means none was raised.
  seconds(0.1);
  EXPECT_FALSE(at("AdSdk/Interstitial"));
  EXPECT_FALSE(e->input().heldByOverlay());
  EXPECT_TRUE(r.ran().empty());
}

TEST_F(HouseAds, TheCardsSayWhatTheGameGivesThemAndTheTestBadgeShowsForTheSimulator) {
  sdk().setHouseAdValues([] { return std::map<std::string, std::string>{{"survivalRecord", "00:03:25"}, {"weaponsOwned", "2"}}; });
  sdk().setRequestConfiguration({adsdk::kChildDirectedUnspecified, {adsdk::kSimulatorDeviceId}});
  auto ad = loaded<adsdk::InterstitialAd>("unit");
  ad->show();
  e->tick(1.0 / 60);
  // The texts are filled in on the cards that are turned off too, so these checks hold whichever
  // card the network served.
  EXPECT_NE(textAt("AdSdk/Interstitial/Frame/Cards/Survival/Body").find("Your best so far: 00:03:25."), std::string::npos);
  EXPECT_NE(textAt("AdSdk/Interstitial/Frame/Cards/Armoury/Body").find("You own 2:"), std::string::npos);
  EXPECT_TRUE(at("AdSdk/Interstitial/Frame/TestBadge")->activeSelf());
  int shown = 0;
  for (const char* card : {"Campaign", "Survival", "Armoury", "Sniper"})
    shown += at(std::string("AdSdk/Interstitial/Frame/Cards/") + card)->activeSelf();
  EXPECT_EQ(shown, 1) << "an interstitial shows the one card the network served";

  // The first ad has to go before the next show(), which is refused while another ad is in front.
  ad->destroy();
  sdk().setHouseAdValues([] { return std::map<std::string, std::string>{}; });
  // The test keeps no pointer to this ad; what is on the screen must outlast the temporary one
  // returned here.
  loaded<adsdk::InterstitialAd>("unit")->show();
  e->tick(1.0 / 60);
  EXPECT_NE(textAt("AdSdk/Interstitial/Frame/Cards/Survival/Body").find("Your best so far: -."), std::string::npos)
      << "a value the game does not give reads as a dash";
}
