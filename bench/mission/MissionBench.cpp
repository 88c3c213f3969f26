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
// player standing at the start: the level's NPCs, triggers, clocks and the HUD all run.
void BM_FrameInPlay(benchmark::State& state) {
  DataDir dir;
  auto e = gameEngine(dir);
  torvane::Session::of(*e).commandLineLevel = static_cast<int>(state.range(0));
  if (!e->loadSceneNow("GameplayScene")) return state.SkipWithError("the gameplay scene was refused");
  e->runFrames(4 * 60);
  torvane::GamePlay::instance->HideStartInstructionPanel();
  benchkit::timeFrames(state, *e);
  if (e->activeSceneName() != "GameplayScene") state.SkipWithError("the mission ended during the run");
}
BENCHMARK(BM_FrameInPlay)
    ->Arg(1)->Arg(2)->Arg(3)
    ->Iterations(3000)  // 50 s of play: inside level 3's mission clock
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
