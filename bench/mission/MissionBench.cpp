// The gameplay scene: loading it (every level group, the player with all weapons, the HUD, the
// navigation mesh), and one headless frame of each campaign level in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>
#include <memory>

#include "GameTypes.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "mission/GamePlay.h"

namespace {

struct DataDir {
  std::string path = [] {
    char pattern[] = "/tmp/torvane-mission-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  ~DataDir() { std::filesystem::remove_all(path); }
};

std::unique_ptr<engine::Engine> gameEngine(const DataDir& dir) {
  engine::EngineOptions o;
  o.contentDir = TORVANE_CONTENT_DIR;
  o.dataDir = dir.path;
  torvane::registerAllTypes();
  return std::make_unique<engine::Engine>(o);
}

void BM_LoadGameplayScene(benchmark::State& state) {
  DataDir dir;
  auto e = gameEngine(dir);
  torvane::Session::of(*e).commandLineLevel = 1;
  for (auto _ : state)
    if (!e->loadSceneNow("GameplayScene")) state.SkipWithError("the gameplay scene was refused");
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame once the level is in play (past the get-ready pause, the briefing closed), with the
// player standing at the start: the level's NPCs, triggers, clocks and the HUD all run. `setOff`,
// when given, is an object of the level switched on as play starts (what a trigger would do).
void frameInPlay(benchmark::State& state, int level, const char* setOff) {
  DataDir dir;
  auto e = gameEngine(dir);
  torvane::Session::of(*e).commandLineLevel = level;
  if (!e->loadSceneNow("GameplayScene")) return state.SkipWithError("the gameplay scene was refused");
  e->runFrames(4 * 60);
  torvane::GamePlay::instance->HideStartInstructionPanel();
  if (setOff) {
    engine::GameObject* object = e->findByPath(setOff);
    if (!object) return state.SkipWithError("nothing to set off");
    object->setActive(true);
  }
  std::vector<double> frameSeconds;
  frameSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    e->tick(1.0 / 60);
    frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
  }
  if (e->activeSceneName() != "GameplayScene") state.SkipWithError("the mission ended during the run");
  std::nth_element(frameSeconds.begin(), frameSeconds.begin() + frameSeconds.size() / 2, frameSeconds.end());
  state.counters["median_frame_us"] = frameSeconds[frameSeconds.size() / 2] * 1e6;
}

void BM_FrameInPlay(benchmark::State& state) { frameInPlay(state, static_cast<int>(state.range(0)), nullptr); }
BENCHMARK(BM_FrameInPlay)
    ->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)
    ->Iterations(3000)  // 50 s of play: inside level 3's mission clock
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Level 5 with its convoy on the road: the three vehicles drive, the drones circle and bob, the
// sniper and the gunner watch, the ambient life wanders.
void BM_ConvoyInPlay(benchmark::State& state) { frameInPlay(state, 5, "Level5/ConvoyRoute"); }
BENCHMARK(BM_ConvoyInPlay)
    ->Iterations(1200)  // 20 s: the convoy is still on its way
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
