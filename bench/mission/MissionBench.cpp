// The gameplay scene: loading it (every level group, the player with all weapons, the HUD, the
// navigation mesh), and one headless frame of each campaign level in play.
#include <benchmark/benchmark.h>

#include <memory>

#include "../GameBenchKit.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "mission/GamePlay.h"

namespace {

using benchkit::DataDir;
using benchkit::gameEngine;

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
  benchkit::timeFrames(state, *e);
  if (e->activeSceneName() != "GameplayScene") state.SkipWithError("the mission ended during the run");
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
