/*
 * Ties the network thread, the presenter and the main-thread queue to the engine's frame. frame()
 * runs the queued actions and then the presenter; lateFrame() gives the network thread the
 * engine's time and waits for the jobs that are due. An action that a handler posts during that
 * wait is therefore run by the next frame(). The network mode is read from the setting file at
 * construction, before the thread exists, and loads and initialisation consult it later.
 */
#include "adsdk/AdSdk.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AdNetwork.h"
#include "HouseAdPresenter.h"
#include "adsdk/NetworkSetting.h"
#include "engine/Engine.h"

namespace adsdk {

namespace {
// The SDK's generator follows the run's seed but draws a sequence of its own.
constexpr std::uint64_t kSeedSalt = 0xad5d4c0ffee;
constexpr float kInitFrom = 0.1f, kInitTo = 0.4f;
constexpr std::uintmax_t kLargestSettingFile = 64 * 1024;
}  // namespace

AdSdk::AdSdk(engine::Engine& engine)
    : engine_(engine), counts_(std::make_unique<AtomicCounts>()), presenter_(std::make_unique<detail::HouseAdPresenter>(*this)) {
  readNetworkFile();
  // A job that throws is told on the main thread, in the engine's log.
  networkThread_ = std::make_unique<detail::AdNetwork>(engine.seed() ^ kSeedSalt, [this](const std::string& what) {
    executor_.post([this, what] { engine_.log().error("adsdk: " + what); });
  });
}

AdSdk::~AdSdk() {
  // Resetting joins the thread, so no job can run once the other members start to go.
  networkThread_.reset();  // its work refers to the rest
}

AdSdk& AdSdk::of(engine::Engine& engine) { return engine.service<AdSdk>(); }

void AdSdk::readNetworkFile() {
  const std::string path = engine_.application().persistentDataPath() + "/" + kNetworkFile;
  std::error_code ec;
  // A missing file is no error: the mode keeps its default and nothing is logged.
  if (!std::filesystem::is_regular_file(path, ec)) return;
  const auto size = std::filesystem::file_size(path, ec);
  std::string why;
  // The size is tested before reading, so an oversized file is never pulled into memory; exactly
  // 65536 bytes is still accepted.
  if (ec || size > kLargestSettingFile) {
    why = "is larger than 64 KiB";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const NetworkSetting setting = parseNetworkSetting(text.str());
    if (setting.mode) {
      network_ = *setting.mode;
      return;
    }
    why = setting.error;
  }
  // A refused file leaves the mode as it was, and the log names the one in use.
  engine_.log().error("adsdk: " + path + " " + why + "; the ad network is " + std::string(networkModeName(network_)));
}

void AdSdk::initialize(std::function<void(const InitStatus&)> completed) {
  initializeCalled_ = true;
  // Settled when the call is made, not when the answer comes. An unreachable network changes only
  // the ready flag; the callback is still called.
  const bool reachable = network_ != NetworkMode::Offline &&
                         engine_.application().internetReachability() != engine::NetworkReachability::NotReachable;
  const std::string name(networkModeName(network_));
  networkThread_->submit(now(), [completed = std::move(completed), reachable, name](detail::AdNetwork::Context& asked) {
    const double latency = asked.random().range(kInitFrom, kInitTo);
    // The callback runs on the SDK's thread, not the main one. The seconds it reports are the
    // drawn delay, not a measurement: a draw of 0.25 is reported as 0.25.
    asked.after(latency, [completed, reachable, name, latency](detail::AdNetwork::Context&) {
      completed(InitStatus{reachable, name, latency});
    });
  });
}

void AdSdk::useRealTime(bool realTime) { networkThread_->setRealTime(realTime); }
bool AdSdk::realTime() const { return networkThread_->realTime(); }

// Must be the same clock the network thread compares due times with, or jobs submitted at this
// time would run early or late.
double AdSdk::now() const { return networkThread_->realTime() ? networkThread_->wallClock() : engine_.unscaledTime(); }

bool AdSdk::fullScreenAdShowing() const { return presenter_->fullScreenShowing(); }

AdSdk::Counts AdSdk::counts() const {
  const AtomicCounts& c = *counts_;
  // Filled by position, so the order must match the fields of Counts. The counters are read one
  // after another, so a count made meanwhile on another thread may show in some and not in others.
  return {c.loads, c.fills, c.loadFailures, c.shows, c.showFailures, c.rewards, c.closes};
}

std::size_t AdSdk::pendingNetworkWork() const { return networkThread_->pendingJobs(); }

namespace {
double microsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from).count();
}
}  // namespace

void AdSdk::frame() {
  const auto from = std::chrono::steady_clock::now();
  // Queued actions go first, so the presenter's step already sees what they changed.
  executor_.runQueued([this](const std::string& what) { engine_.log().error("adsdk: a main-thread action failed: " + what); });
  presenter_->frame();
  frameStepMicros_ = microsSince(from);
}

void AdSdk::lateFrame() {
  const auto from = std::chrono::steady_clock::now();
  // In real time the thread wakes itself, so the frame neither hands over the time nor waits.
  if (!networkThread_->realTime()) networkThread_->advanceTo(engine_.unscaledTime());
  // Adds both halves of the frame, including any wait for the network thread: 40 µs in frame() and
  // 60 here give 100.
  lastFrameMicros_ = frameStepMicros_ + microsSince(from);
}

}  // namespace adsdk
