// What the ads cost the main thread, and what ten minutes of a network that never fills do.
//
// BM_FrameWithAds: one frame of an engine holding only the progress holder and the ad controller
// (so the whole frame is an upper bound of the SDK's and the controller's main-thread cost), with
// ads loading all the time: every half second a new interstitial is asked for, and on nofill the
// failed loads are asked for again. Counters: mean, p99 and worst frame in microseconds. Args:
// network (0 fill, 1 nofill, 2 flaky), clock (0 the engine's, 1 real time). BM_EmptyFrame is the
// same engine without the controller.
//
// BM_NofillSoak: ten minutes of game time on nofill, as a run has it (the first video at start-up,
// the main menu's interstitial 2 s in). Counters: requests per minute (first minute, last minute,
// most in any minute), the frame's mean and p99, the heap in use and the resident size after the
// first minute and at the end. The per-minute figures are printed.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "GameTypes.h"
#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "core/Session.h"
#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "mission/GamePlay.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct DataDir {
  std::string path = [] {
    char pattern[] = "/tmp/torvane-ads-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  ~DataDir() { std::filesystem::remove_all(path); }
};

std::unique_ptr<engine::Engine> adsEngine(const DataDir& dir, adsdk::NetworkMode network, bool realTime, bool withAds,
                                          torvane::GoogleAdMobController** controller) {
  engine::EngineOptions o;
  o.contentDir = TORVANE_CONTENT_DIR;
  o.dataDir = dir.path;
  torvane::registerAllTypes();
  auto e = std::make_unique<engine::Engine>(o);
  e->createObject("Progress").addComponent<torvane::SingltonClass>();
  if (withAds) {
    auto& sdk = adsdk::AdSdk::of(*e);
    sdk.setNetwork(network);
    sdk.useRealTime(realTime);
    *controller = e->instantiate(*e->findTemplate("ads/AdController"))->getComponent<torvane::GoogleAdMobController>();
  }
  e->tick(kFrame);
  return e;
}

double micros(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void reportFrames(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  double sum = 0;
  for (double v : us) sum += v;
  std::sort(us.begin(), us.end());
  state.counters["mean_us"] = sum / static_cast<double>(us.size());
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["worst_us"] = us.back();
}

// In real time the SDK's thread answers by the wall clock: the frames come at 60 a second, and the
// time asleep between them is not counted.
void paceFrame(benchmark::State& state, std::chrono::steady_clock::time_point& next) {
  next += std::chrono::microseconds(16667);
  state.PauseTiming();
  std::this_thread::sleep_until(next);
  state.ResumeTiming();
}

void BM_FrameWithAds(benchmark::State& state) {
  DataDir dir;
  torvane::GoogleAdMobController* ads = nullptr;
  const auto network = static_cast<adsdk::NetworkMode>(state.range(0));
  const bool realTime = state.range(1) != 0;
  auto e = adsEngine(dir, network, realTime, true, &ads);
  e->runFrames(60);
  std::vector<double> us;
  us.assign(200000, 0);
  std::size_t frame = 0;
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (frame % 30 == 29) ads->RequestInterstitial();
    const auto from = std::chrono::steady_clock::now();
    e->tick(kFrame);
    if (frame < us.size()) us[frame] = micros(std::chrono::steady_clock::now() - from);
    ++frame;
    if (realTime) paceFrame(state, next);
  }
  us.resize(std::min(frame, us.size()));
  state.counters["loads"] = adsdk::AdSdk::of(*e).counts().loads;
  state.counters["fills"] = adsdk::AdSdk::of(*e).counts().fills;
  reportFrames(state, us);
}
BENCHMARK(BM_FrameWithAds)->ArgsProduct({{0, 1, 2}, {0}})->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_FrameWithAds)->ArgsProduct({{0, 1, 2}, {1}})->Unit(benchmark::kMicrosecond)->Iterations(900);

void BM_EmptyFrame(benchmark::State& state) {
  DataDir dir;
  auto e = adsEngine(dir, adsdk::NetworkMode::Fill, false, false, nullptr);
  const bool paced = state.range(0) != 0;
  std::vector<double> us(200000, 0.0);
  std::size_t frame = 0;
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    e->tick(kFrame);
    if (frame < us.size()) us[frame] = micros(std::chrono::steady_clock::now() - from);
    ++frame;
    if (paced) paceFrame(state, next);  // as the real-time runs above: a frame after 16 ms asleep
  }
  us.resize(std::min(frame, us.size()));
  reportFrames(state, us);
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_EmptyFrame)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(900);

// The SDK's own account of its main-thread time (AdSdk::lastFrameMicros) in frames of the gameplay
// scene in play, with ads loading all the time as above. Args: network, clock (as above).
void BM_SdkCostInPlay(benchmark::State& state) {
  DataDir dir;
  engine::EngineOptions o;
  o.contentDir = TORVANE_CONTENT_DIR;
  o.dataDir = dir.path;
  torvane::registerAllTypes();
  auto e = std::make_unique<engine::Engine>(o);
  const bool realTime = state.range(1) != 0;
  auto& sdk = adsdk::AdSdk::of(*e);
  sdk.setNetwork(static_cast<adsdk::NetworkMode>(state.range(0)));
  sdk.useRealTime(realTime);
  torvane::Session::of(*e).commandLineLevel = 1;
  if (!e->loadSceneNow("GameplayScene")) return state.SkipWithError("the gameplay scene was refused");
  e->runFrames(4 * 60);
  torvane::GamePlay::instance->HideStartInstructionPanel();
  auto& ads = *torvane::GoogleAdMobController::instance();
  std::vector<double> us(100000, 0.0);
  std::size_t frame = 0;
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (frame % 30 == 29) ads.RequestInterstitial();
    e->tick(kFrame);
    if (frame < us.size()) us[frame] = sdk.lastFrameMicros();
    ++frame;
    if (realTime) paceFrame(state, next);
  }
  us.resize(std::min(frame, us.size()));
  state.counters["loads"] = sdk.counts().loads;
  reportFrames(state, us);
}
BENCHMARK(BM_SdkCostInPlay)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(900);

struct Memory {
  double heapKiB = 0, residentKiB = 0;
};
Memory memoryNow() {
  Memory m;
  m.heapKiB = static_cast<double>(mallinfo2().uordblks) / 1024.0;
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  m.residentKiB = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
  return m;
}

void BM_NofillSoak(benchmark::State& state) {
  for (auto _ : state) {
    DataDir dir;
    torvane::GoogleAdMobController* ads = nullptr;
    auto e = adsEngine(dir, adsdk::NetworkMode::NoFill, false, true, &ads);
    auto& sdk = adsdk::AdSdk::of(*e);
    std::vector<double> us(36000, 0.0);  // touched before the run: its pages are not the soak's growth
    std::size_t n = 0;
    std::vector<int> perMinute;
    std::vector<Memory> memory;
    int loadsBefore = sdk.counts().loads;
    for (int minute = 0; minute < 10; ++minute) {
      for (int f = 0; f < 3600; ++f) {
        if (minute == 0 && f == 120) ads->RequestInterstitial();  // the main menu, 2 s in
        const auto from = std::chrono::steady_clock::now();
        e->tick(kFrame);
        us[n++] = micros(std::chrono::steady_clock::now() - from);
      }
      const int loads = sdk.counts().loads;
      perMinute.push_back(loads - loadsBefore);
      loadsBefore = loads;
      memory.push_back(memoryNow());
    }
    for (std::size_t m = 0; m < perMinute.size(); ++m)
      std::fprintf(stderr, "minute %zu: %d requests, heap %.2f KiB, resident %.0f KiB\n", m + 1, perMinute[m],
                   memory[m].heapKiB, memory[m].residentKiB);
    state.counters["req_per_min_first"] = perMinute.front();
    state.counters["req_per_min_last"] = perMinute.back();
    state.counters["req_per_min_most"] = *std::max_element(perMinute.begin(), perMinute.end());
    state.counters["heap_KiB_1min"] = memory.front().heapKiB;
    state.counters["heap_KiB_10min"] = memory.back().heapKiB;
    state.counters["rss_KiB_1min"] = memory.front().residentKiB;
    state.counters["rss_KiB_10min"] = memory.back().residentKiB;
    reportFrames(state, us);
  }
}
BENCHMARK(BM_NofillSoak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
