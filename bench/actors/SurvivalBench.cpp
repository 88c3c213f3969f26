// The survival arena in play, started as the main menu starts it: a headless frame with 60 raiders
// alive and closing in, and an hour of the run (a band every 30 s, each shot down before the next
// comes) with the resident memory once the first band is down and at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "actors/EnemySpawner.h"
#include "actors/MenuStartedContent.h"
#include "actors/SurvivalModeManager.h"
#include "engine/Engine.h"
#include "mission/GamePlay.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCDamage.h"

namespace {

constexpr double kStep = 1.0 / 60;

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The arena with its briefing closed and a player who cannot be killed, so the run never ends.
struct Arena {
  actorstest::MenuStartedContent content;
  std::unique_ptr<engine::Engine> e;
  torvane::SurvivalModeManager* manager = nullptr;

  bool enter() {
    torvane::registerAllTypes();
    engine::EngineOptions o;
    o.contentDir = content.dir();
    o.dataDir = content.dir() + "/data";
    e = std::make_unique<engine::Engine>(o);
    if (!actorstest::enterSurvival(*e)) return false;
    e->runFrames(4 * 60);
    torvane::GamePlay::instance->HideStartInstructionPanel();
    e->findByPath("Player")->getComponent<shooter::FPSPlayer>()->invulnerable = true;
    manager = e->findObjectOfType<torvane::SurvivalModeManager>();
    return manager != nullptr;
  }
  std::vector<shooter::NPCDamage*> alive() {
    std::vector<shooter::NPCDamage*> npcs = e->findObjectsOfType<shooter::NPCDamage>();
    std::erase_if(npcs, [](const shooter::NPCDamage* npc) { return npc->dead; });
    return npcs;
  }
  // Every raider standing goes down as if shot by the player.
  void shootDown() {
    for (shooter::NPCDamage* npc : alive()) npc->ApplyDamage(1000, shooter::BodyPart::Torso, e->findByPath("Player"));
  }
};

// What the program has allocated and not freed, in the allocator's main arena.
double heapInUseMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Fifteen bands from the arena's four spawn points, all chasing the player: 60 raiders on the
// navigation mesh, with their brains, health bars and shots.
void BM_SurvivalFrame60Raiders(benchmark::State& state) {
  Arena arena;
  if (!arena.enter()) return state.SkipWithError("the survival arena did not load");
  auto* spawner = arena.manager->enemySpawner.get();
  spawner->gameObject().setActive(true);
  for (int band = 0; band < 15; ++band) spawner->SpawnEnemy();
  arena.e->runFrames(60);
  std::vector<double> frameSeconds;
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    arena.e->tick(kStep);
    frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
  }
  state.counters["raiders_alive"] = static_cast<double>(arena.alive().size());
  state.counters["median_frame_us"] = median(frameSeconds) * 1e6;
}
BENCHMARK(BM_SurvivalFrame60Raiders)->Iterations(1200)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// An hour of the run from the gate: each band is shot down 15 s after it comes, so bodies, dropped
// weapons and health bars come and go 120 times over. The memory is read 20 s after the first band
// is down (its bodies and effects gone with it) and at the end, both as resident memory and as what
// is allocated and not yet freed.
void BM_SurvivalHour(benchmark::State& state) {
  for (auto _ : state) {
    Arena arena;
    if (!arena.enter()) return state.SkipWithError("the survival arena did not load");
    arena.manager->StartEnemySpawning();
    const double start = arena.e->time();
    float bandAt = arena.manager->next;  // changes when a band has come
    double shootAt = -1;
    int bands = 0;
    double afterFirstBand = 0, heapAfterFirstBand = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(3600 * 60);
    for (int frame = 0; frame < 3600 * 60; ++frame) {
      const auto from = std::chrono::steady_clock::now();
      arena.e->tick(kStep);
      frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
      const double t = arena.e->time() - start;
      if (arena.manager->next != bandAt) bandAt = arena.manager->next, shootAt = t + 15, ++bands;
      if (shootAt >= 0 && t >= shootAt) arena.shootDown(), shootAt = -1;
      if (afterFirstBand == 0 && t >= 10 + 15 + 20) {
        afterFirstBand = residentMegabytes();
        heapAfterFirstBand = heapInUseMegabytes();
      }
    }
    state.counters["bands"] = bands;
    if (!arena.manager->started) state.SkipWithError("the run ended");
    const double atEnd = residentMegabytes();
    state.counters["resident_MB_after_first_band"] = afterFirstBand;
    state.counters["resident_MB_at_end"] = atEnd;
    state.counters["growth_pct"] = (atEnd - afterFirstBand) / afterFirstBand * 100;
    state.counters["heap_MB_after_first_band"] = heapAfterFirstBand;
    state.counters["heap_MB_at_end"] = heapInUseMegabytes();
    state.counters["median_frame_us"] = median(frameSeconds) * 1e6;
  }
}
BENCHMARK(BM_SurvivalHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
