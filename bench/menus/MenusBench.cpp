// The menu scenes: loading each one (the start-up screen, the main menu with its dialogs, the level
// selection with a button per level, the shop with its weapon models, the result screen), and one
// headless frame of each once it is up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../GameBenchKit.h"

namespace {

const char* const kScenes[] = {"Startup", "Mainmenu", "LevelSelection", "VehicleSelection", "GameOver"};

using benchkit::DataDir;

// An engine on the game's content that has come through the main menu, as every later menu has.
std::unique_ptr<engine::Engine> throughTheMainMenu(const DataDir& dir) {
  auto e = benchkit::gameEngine(dir);
  if (!e->loadSceneNow("Mainmenu")) return nullptr;
  e->runFrames(1);
  if (!e->loadSceneNow("LevelSelection")) return nullptr;
  e->runFrames(1);
  return e;
}

// The game's first scene as the game starts it: nothing built yet in this process (its ground
// included, which later scenes on the same ground reuse). One load, first in the run.
void BM_FirstLoadOfTheStartupScene(benchmark::State& state) {
  DataDir dir;
  auto e = benchkit::gameEngine(dir);
  for (auto _ : state)
    if (!e->loadSceneNow("Startup")) return state.SkipWithError("the scene was refused");
}
BENCHMARK(BM_FirstLoadOfTheStartupScene)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadMenuScene(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  state.SetLabel(scene);
  DataDir dir;
  auto e = throughTheMainMenu(dir);
  if (!e) return state.SkipWithError("the main menu was refused");
  for (auto _ : state)
    if (!e->loadSceneNow(scene)) return state.SkipWithError("the scene was refused");
}
BENCHMARK(BM_LoadMenuScene)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of the scene at rest, a second after it came up (the slides and the start-up screen's
// wait under way, the level list scrolled): timed one by one, the median reported.
void BM_MenuFrame(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  state.SetLabel(scene);
  DataDir dir;
  auto e = throughTheMainMenu(dir);
  if (!e || !e->loadSceneNow(scene)) return state.SkipWithError("the scene was refused");
  e->runFrames(60);
  benchkit::timeFrames(state, *e);
  if (e->activeSceneName() != scene) state.SkipWithError("the scene changed during the run");
}
// The start-up screen moves on after 2 s: 50 frames keep it in place.
BENCHMARK(BM_MenuFrame)->DenseRange(0, 4)->Iterations(50)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
