#pragma once
// The advertising SDK of one engine: its start-up settings, initialisation, the ad network it
// talks to, its own thread, the main-thread executor, and the house ads it draws over the game.
//
//   auto& sdk = adsdk::AdSdk::of(engine);
//   sdk.setRequestConfiguration({adsdk::kChildDirectedUnspecified, {adsdk::kSimulatorDeviceId}});
//   sdk.initialize([](const adsdk::InitStatus&) { /* on the SDK's thread */ });
//   auto ad = adsdk::InterstitialAd::create(sdk, "unit");
//   ad->onAdLoaded.subscribe([&](adsdk::InterstitialAd&) { sdk.executor().post([] { /* main thread */ }); });
//   ad->load(adsdk::AdRequest::Builder().addKeyword("tag").build());
//
// Every notice (initialisation too) comes on the SDK's thread after a latency, as a network SDK's
// do; whatever a handler does to the game it hands to executor(), which runs it during the next
// frame. Headless and by default the SDK's clock is the engine's unscaled time and its generator is
// seeded from the run's seed, so a run is the same for the same seed and inputs; the desktop front
// end puts it on real time (useRealTime).
//
// The ad network: the file adnetwork.json in the data directory ({"network": "nofill"}), unless
// setNetwork chose one (the command line's --ad-network); fill when neither says.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "adsdk/AdTypes.h"
#include "adsdk/MainThreadExecutor.h"

namespace engine {
class Engine;
}

namespace adsdk {

class AdObject;
class AdRequest;
class BannerView;

namespace detail {
class AdNetwork;
class AdNetworkWork;
class HouseAdPresenter;
}  // namespace detail

class AdSdk : public std::enable_shared_from_this<AdSdk> {
 public:
  static constexpr const char* kNetworkFile = "adnetwork.json";

  explicit AdSdk(engine::Engine& engine);  // an engine service: use AdSdk::of(engine)
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;
  static AdSdk& of(engine::Engine& engine);
  engine::Engine& engine() const { return engine_; }

  // ---- start-up settings --------------------------------------------------------------------
  // Pauses the app while a full-screen ad is in front on iOS; elsewhere (here) the game runs on.
  void setPauseAppWhileFullScreen(bool pause) { pauseWhileFullScreen_ = pause; }
  bool pausesAppWhileFullScreen() const { return pauseWhileFullScreen_; }
  void setRequestConfiguration(RequestConfiguration configuration) { configuration_ = std::move(configuration); }
  const RequestConfiguration& requestConfiguration() const { return configuration_; }

  // Starts the SDK: `completed` is called once, on the SDK's thread, when it is ready.
  void initialize(std::function<void(const InitStatus&)> completed);
  bool initializeCalled() const { return initializeCalled_; }

  MainThreadExecutor& executor() { return executor_; }

  // ---- the ad network and the clock ----------------------------------------------------------
  NetworkMode network() const { return network_; }
  void setNetwork(NetworkMode mode) { network_ = mode; }
  void useRealTime(bool realTime);
  bool realTime() const;
  // The SDK's clock on the main thread: seconds.
  double now() const;

  // ---- house ads ------------------------------------------------------------------------------
  // Values the house ads' texts show where they name them ("{survivalRecord}"), asked for when an
  // ad is put on the screen. Optional.
  void setHouseAdValues(std::function<std::map<std::string, std::string>()> values) { houseAdValues_ = std::move(values); }
  // The full-screen ad in front, or none; its object lives under the SDK's canvas ("AdSdk").
  bool fullScreenAdShowing() const;

  // ---- what the SDK has done this run (tests, figures) --------------------------------------
  struct Counts {
    int loads = 0, fills = 0, loadFailures = 0, shows = 0, showFailures = 0, rewards = 0, closes = 0;
  };
  Counts counts() const;
  std::size_t pendingNetworkWork() const;
  // The main thread's time in the SDK's steps of the last frame (its executor's actions, the house
  // ads' upkeep, the hand-over to its thread), in microseconds.
  double lastFrameMicros() const { return lastFrameMicros_; }

  // ---- engine service steps -------------------------------------------------------------------
  // Start of the per-frame phase: the executor's actions, then banners put on or off the screen.
  void frame();
  // After the late callbacks: the SDK's clock moves to this frame's time.
  void lateFrame();

 private:
  friend class AdObject;
  friend class BannerView;
  friend class detail::AdNetworkWork;
  friend class detail::HouseAdPresenter;
  struct AtomicCounts {
    std::atomic<int> loads{0}, fills{0}, loadFailures{0}, shows{0}, showFailures{0}, rewards{0}, closes{0};
  };
  void readNetworkFile();
  detail::AdNetwork& networkThread() { return *networkThread_; }
  detail::HouseAdPresenter& presenter() { return *presenter_; }
  AtomicCounts& counted() { return *counts_; }

  engine::Engine& engine_;
  MainThreadExecutor executor_;
  RequestConfiguration configuration_;
  bool pauseWhileFullScreen_ = false;
  bool initializeCalled_ = false;
  NetworkMode network_ = NetworkMode::Fill;
  std::function<std::map<std::string, std::string>()> houseAdValues_;
  std::unique_ptr<AtomicCounts> counts_;
  double frameStepMicros_ = 0, lastFrameMicros_ = 0;
  std::unique_ptr<detail::HouseAdPresenter> presenter_;
  std::unique_ptr<detail::AdNetwork> networkThread_;  // stopped first when the SDK goes
};

}  // namespace adsdk
