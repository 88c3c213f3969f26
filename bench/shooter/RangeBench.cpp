// A headless frame of the range with N soldiers fighting the player (goal: at most 1 ms at 120,
// the cost growing no faster than N from 30 to 120). Reported per frame: the median and the 99th
// percentile, which the mean of a few slow frames would hide.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/Engine.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/NPCRegistry.h"
#include "shooter/ShooterTypes.h"
#include "demo/DemoTypes.h"
#include "demo/RangePilot.h"

namespace {

// The range with soldiers added in rings until there are `soldiers`, all after the player, none
// able to die (so the fight does not thin out while it is measured), and the player unhurt and
// firing at whatever crosses its sights.
void setUpFight(engine::Engine& e, int soldiers) {
  if (!e.loadSceneNow("Range")) throw std::runtime_error("the Range scene did not load");
  e.findObjectOfType<demo::RangePilot>()->setEnabled(false);
  auto tmpl = e.findTemplate("shooter/Soldier");
  const int present = static_cast<int>(shooter::NPCRegistry::of(e).size());
  for (int i = present; i < soldiers; ++i) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(soldiers);
    const float radius = 28.0f + static_cast<float>(i % 3) * 4.0f;
    const engine::Vec3 at{std::sin(angle) * radius, 0, 20 + std::cos(angle) * radius};
    e.instantiate(*tmpl, at, engine::quatFromEuler({0, glm::degrees(angle) + 180, 0}));
  }
  for (shooter::NPCBrain* npc : shooter::NPCRegistry::of(e).all()) {
    npc->SetFollowPlayer(true);
    npc->getComponent<shooter::NPCDamage>()->hitPoints = 1e9f;
  }
  auto* player = e.findObjectOfType<shooter::FPSPlayer>();
  player->invulnerable = true;
  player->autoFire = true;
  e.runFrames(180);  // the soldiers close in and start shooting
}

double percentile(std::vector<double> samples, double fraction) {
  const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return *at;
}

// Arg: the number of soldiers.
void BM_RangeFightFrame(benchmark::State& state) {
  engine::EngineOptions options;
  options.contentDir = TORVANE_CONTENT_DIR;
  options.dataDir = std::filesystem::temp_directory_path().string();
  shooter::registerShooterTypes(engine::TypeRegistry::instance());
  demo::registerDemoTypes(engine::TypeRegistry::instance());
  engine::Engine e(options);
  setUpFight(e, static_cast<int>(state.range(0)));
  std::vector<double> frameSeconds;
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    e.tick(1.0 / 60);
    frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
  }
  state.counters["npcs"] = static_cast<double>(shooter::NPCRegistry::of(e).size());
  int shots = 0;
  for (shooter::NPCBrain* npc : shooter::NPCRegistry::of(e).all()) shots += npc->shotsFired;
  state.counters["npc_shots"] = shots;
  state.counters["median_us"] = percentile(frameSeconds, 0.5) * 1e6;
  state.counters["p99_us"] = percentile(frameSeconds, 0.99) * 1e6;
}
BENCHMARK(BM_RangeFightFrame)->Arg(30)->Arg(60)->Arg(120)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
