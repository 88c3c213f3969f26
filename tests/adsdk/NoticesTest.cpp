// The SDK's notices: raised on its own thread after the network's latency, handed to the main
// thread through the executor and run there in order during the next frame; what each ad network
// answers; the same run for the same seed.
#include <fstream>

#include "AdSdkFixture.h"
#include "adsdk/AdRequest.h"
#include "adsdk/InterstitialAd.h"
#include "adsdk/RewardedAd.h"

using namespace adsdktest;
using adsdk::AdError;
using adsdk::ErrorCode;
using adsdk::InterstitialAd;
using adsdk::NetworkMode;

namespace {

adsdk::AdRequest request() { return adsdk::AdRequest::Builder().addKeyword("first-person-games").build(); }

// A failure's name depends on its number, so it is built when the notice comes; the handler made
// by note<>() is then called at once, on the same thread, and records and hands over like the
// other. The recorder is held by reference and has to outlive the notices.
template <class Ad>
void noteLoads(Ad& ad, Recorder& r) {
  ad.onAdLoaded.subscribe(r.template note<Ad&>("loaded"));
  ad.onAdFailedToLoad.subscribe([&r](Ad& a, const AdError& e) { r.template note<>("failed " + std::to_string(e.number()))(); });
}

}  // namespace

TEST_F(SdkTest, ANoticeComesFromTheSdksThreadAndWhatItHandsOverRunsTheFrameAfterInOrder) {
  Recorder r(sdk());
  auto ad = InterstitialAd::create(sdk(), "unit");
  noteLoads(*ad, r);
  ad->onAdOpening.subscribe(r.note<InterstitialAd&>("opening"));
  ad->onAdImpression.subscribe(r.note<InterstitialAd&>("impression"));
  ad->onPaidEvent.subscribe(r.note<InterstitialAd&, const adsdk::AdValue&>("paid"));
  ad->onAdClosed.subscribe(r.note<InterstitialAd&>("closed"));
  ad->load(request());

  // until() looks between frames, so a notice can be seen up to one frame late; the upper bound
  // allows for that, and the 1e-9 for rounding in the summed frame times.
  const double latency = until([&] { return !r.heard().empty(); });
  EXPECT_GE(latency, 0.2 - 1e-9);
  EXPECT_LE(latency, 1.5 + 1.0 / 60);
  EXPECT_EQ(r.heard(), std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_TRUE(r.ran().empty()) << "handed over, it waits for the next frame";
  const std::uint64_t heardAt = e->frameCount();
  e->tick(1.0 / 60);
  ASSERT_EQ(r.ran(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(r.ranAtFrame().front(), heardAt + 1);

  ad->show();
  EXPECT_FALSE(ad->isLoaded()) << "a shown ad is loaded no more";
  e->tick(1.0 / 60);
  // Four with the earlier "loaded": the three new ones are heard but their hand-overs wait, so
  // ran() still holds one.
  EXPECT_EQ(r.heard().size(), 4u) << "opening, impression and revenue come on the frame of the show";
  EXPECT_EQ(r.ran().size(), 1u);
  e->tick(1.0 / 60);
  EXPECT_EQ(r.ran(), (std::vector<std::string>{"loaded", "opening", "impression", "paid"}));
  EXPECT_FALSE(r.anyHeardOnMainThread());
}

TEST_F(SdkTest, EachAdNetworkAnswersALoadItsOwnWayAfterItsOwnDelay) {
  struct Case {
    const char* what;
    NetworkMode network;
    bool deviceOnline;
    std::string unit;
    // Either "loaded", or "failed " and the error's number as noteLoads() writes it: here 3 for no
    // fill, 2 for no connection, 1 for a refused request.
    std::string heard;
    double from, to;
  } cases[] = {
      {"fill", NetworkMode::Fill, true, "unit", "loaded", 0.2, 1.5},
      {"nofill", NetworkMode::NoFill, true, "unit", "failed 3", 0.2, 1.5},
      {"offline network", NetworkMode::Offline, true, "unit", "failed 2", 0.1, 0.5},
      {"a device without a network path", NetworkMode::Fill, false, "unit", "failed 2", 0.1, 0.5},
      {"no ad unit", NetworkMode::Fill, true, "", "failed 1", 0, 1.0 / 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(3);
    sdk().setNetwork(c.network);
    if (!c.deviceOnline) e->application().setInternetReachability(engine::NetworkReachability::NotReachable);
    Recorder r(sdk());
    auto ad = InterstitialAd::create(sdk(), c.unit);
    noteLoads(*ad, r);
    ad->load(request());
    const double took = until([&] { return !r.heard().empty(); });
    EXPECT_EQ(r.heard(), std::vector<std::string>{c.heard});
    EXPECT_GE(took, c.from - 1e-9);
    EXPECT_LE(took, c.to + 1.0 / 60);
    EXPECT_FALSE(ad->isLoading());
  }
}

TEST_F(SdkTest, ALoadWhileOneLoadsIsRefusedAndADestroyedAdTellsNothing) {
  Recorder r(sdk());
  auto ad = InterstitialAd::create(sdk(), "unit");
  noteLoads(*ad, r);
  ad->load(request());
  ad->load(request());
  // Six frames end before the shortest answer of 0.2 s, so what is heard here is the refusal of
  // the second load. The first load goes on and fills within the 2 s below.
  seconds(0.1);
  EXPECT_EQ(r.heard(), std::vector<std::string>{"failed 1"});
  seconds(2);
  EXPECT_EQ(r.heard(), (std::vector<std::string>{"failed 1", "loaded"}));

  auto gone = InterstitialAd::create(sdk(), "unit");
  noteLoads(*gone, r);
  gone->load(request());
  // Destroyed with its load on the way. The answer must be dropped, and the show and load that
  // follow must add no load notice either, so the count remains at the two notices of the first
  // ad.
  gone->destroy();
  gone->show();
  gone->load(request());
  seconds(2);
  EXPECT_EQ(r.heard().size(), 2u);
  EXPECT_FALSE(gone->isLoaded());
}

TEST_F(SdkTest, AShowThatCannotBeMadeSaysWhy) {
  Recorder r(sdk());
  auto ad = InterstitialAd::create(sdk(), "unit");
  ad->onAdFailedToShow.subscribe([&](InterstitialAd&, const AdError& e) { r.note<>(e.message)(); });
  ad->show();  // before any load
  ad->load(request());
  ad->show();  // still loading
  seconds(2);
  ad->show();
  // The ad is itself in front at this moment, yet the message says it was already shown: that
  // reason goes before the one about an ad in front.
  ad->show();  // once shown, it cannot be shown again
  auto second = adsdk::RewardedAd::create(sdk(), "video");
  second->onAdFailedToShow.subscribe([&](adsdk::RewardedAd&, const AdError& e) { r.note<>(e.message)(); });
  second->load(request());
  seconds(2);
  // Nothing clicked the interstitial away, so it still blocks this show two seconds later.
  second->show();  // the interstitial is still in front
  seconds(0.1);
  EXPECT_EQ(r.heard(), (std::vector<std::string>{"The ad has not loaded yet.", "The ad has not loaded yet.",
                                                 "The ad has already been shown.", "Another ad is already in front."}));
  EXPECT_TRUE(second->isLoaded()) << "a refused show leaves the ad for later";
  EXPECT_EQ(sdk().counts().shows, 1);
  EXPECT_EQ(sdk().counts().showFailures, 4);
}

// Forty loads on a flaky network, as (what came, the frame it came on).
std::vector<std::pair<std::string, std::uint64_t>> flakyRun(engine::Engine& e) {
  auto& sdk = adsdk::AdSdk::of(e);
  sdk.setNetwork(NetworkMode::Flaky);
  // Written by the posted actions on the main thread, not by the handlers on the SDK's, so it
  // needs no lock.
  std::vector<std::pair<std::string, std::uint64_t>> got;
  std::vector<std::shared_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 40; ++i) {
    auto ad = InterstitialAd::create(sdk, "unit");
    ad->onAdLoaded.subscribe([&](InterstitialAd&) { sdk.executor().post([&] { got.push_back({"loaded", e.frameCount()}); }); });
    ad->onAdFailedToLoad.subscribe([&](InterstitialAd&, const AdError& err) {
      // The error is copied because this action runs a frame later, when the reference the handler
      // was given may be gone.
      sdk.executor().post([&, err] { got.push_back({err.message, e.frameCount()}); });
    });
    ad->onAdFailedToShow.subscribe([&](InterstitialAd&, const AdError& err) {
      sdk.executor().post([&, err] { got.push_back({"show: " + err.message, e.frameCount()}); });
    });
    ad->load(adsdk::AdRequest::Builder().build());
    ads.push_back(ad);
    e.runFrames(3);
  }
  for (int i = 0; i < 9 * 60; ++i) {
    e.tick(1.0 / 60);
    // A shown ad is no longer loaded, so the loop passes on to the next; one show at a time avoids
    // refusals for an ad in front.
    for (auto& ad : ads)
      if (ad->isLoaded() && !sdk.fullScreenAdShowing()) ad->show();
    // Whatever is in front goes at once, so that the next can show.
    if (engine::GameObject* shown = e.findByPath("AdSdk/Interstitial")) e.destroy(*shown);
  }
  return got;
}

TEST_F(SdkTest, AFlakyNetworkMixesFillsFailuresAndFailedShowsTheSameWayForTheSameSeed) {
  make(7);
  const auto first = flakyRun(*e);
  make(7);
  const auto again = flakyRun(*e);
  make(8);
  const auto other = flakyRun(*e);
  // The pairs carry frame numbers, so equality covers timing and order as well as what came.
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  auto count = [&](const std::string& what) {
    return std::count_if(first.begin(), first.end(), [&](const auto& g) { return g.first.find(what) != std::string::npos; });
  };
  EXPECT_GE(count("loaded"), 10);
  EXPECT_GE(count("No fill"), 3);
  EXPECT_GE(count("Network error"), 1);
  EXPECT_GE(count("show: The ad could not be presented."), 1);
}

TEST_F(SdkTest, InitialisationCompletesOnTheSdksThreadAfterAShortWhile) {
  for (NetworkMode network : {NetworkMode::NoFill, NetworkMode::Offline}) {
    make(2);
    sdk().setNetwork(network);
    std::mutex m;
    std::optional<adsdk::InitStatus> status;
    // Starts as true so that the check below passes only if the callback wrote false.
    bool onMain = true;
    sdk().initialize([&](const adsdk::InitStatus& s) {
      std::lock_guard lock(m);
      status = s;
      onMain = sdk().executor().onMainThread();
    });
    const double took = until([&] {
      // Locked for one look at a time and let go between frames; holding it over the frames would
      // block the callback on the SDK's thread.
      std::lock_guard lock(m);
      return status.has_value();
    });
    std::lock_guard lock(m);
    ASSERT_TRUE(status);
    EXPECT_FALSE(onMain);
    EXPECT_GE(took, 0.1 - 1e-9);
    EXPECT_LE(took, 0.4 + 1.0 / 60);
    // A network without ads still counts as ready; an offline one completes too, but as not ready.
    EXPECT_EQ(status->ready, network != NetworkMode::Offline);
    EXPECT_EQ(status->network, adsdk::networkModeName(network));
  }
}

TEST_F(SdkTest, TheAdNetworkComesFromTheDataFolderAndABadSettingIsSaidAndLeftAside) {
  struct Case {
    const char* text;
    NetworkMode network;
    const char* error;  // in the log, or empty
  } cases[] = {
      {R"({"network": "nofill"})", NetworkMode::NoFill, ""},
      {R"({"network": "flaky", "other": 1})", NetworkMode::Flaky, ""},
      {R"({"network": "sometimes"})", NetworkMode::Fill, "names no ad network 'sometimes'"},
      {R"({"network": 3})", NetworkMode::Fill, "needs {\"network\": NAME}"},
      {"nofill", NetworkMode::Fill, "is not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The old engine goes first, then the file is written, then the new engine meets it. The data
    // folder outlives the engines, and opening the stream empties the file, so each case replaces
    // the one before.
    e.reset();
    // The stream is a temporary: it closes at the end of this statement, so the text is in the
    // file before make() runs.
    std::ofstream(data.dir() + "/data/" + adsdk::AdSdk::kNetworkFile) << c.text;
    make(1);
    EXPECT_EQ(sdk().network(), c.network);
    const auto& lines = e->log().lines();
    if (*c.error) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
      EXPECT_NE(lines[0].text.find(c.error), std::string::npos) << lines[0].text;
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}
