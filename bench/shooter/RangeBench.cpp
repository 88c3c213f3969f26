// A headless frame of the range with 30 soldiers fighting the player (goal: at most 1 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/NPCRegistry.h"
#include "shooter/ShooterTypes.h"
#include "demo/DemoTypes.h"
#include "demo/RangePilot.h"

namespace {

constexpr int kSoldiers = 30;

// The range with soldiers added in a ring until there are 30, all after the player, none able to
// die (so the fight does not thin out while it is measured), and the player unhurt and firing at
// whatever crosses its sights.
void setUpFight(engine::Engine& e) {
  if (!e.loadSceneNow("Range")) throw std::runtime_error("the Range scene did not load");
  e.findObjectOfType<demo::RangePilot>()->setEnabled(false);
  auto tmpl = e.findTemplate("shooter/Soldier");
  const int present = static_cast<int>(shooter::NPCRegistry::of(e).size());
  for (int i = present; i < kSoldiers; ++i) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kSoldiers;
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

void BM_RangeFightFrame(benchmark::State& state) {
  engine::EngineOptions options;
  options.contentDir = TORVANE_CONTENT_DIR;
  options.dataDir = std::filesystem::temp_directory_path().string();
  shooter::registerShooterTypes(engine::TypeRegistry::instance());
  demo::registerDemoTypes(engine::TypeRegistry::instance());
  engine::Engine e(options);
  setUpFight(e);
  for (auto _ : state) e.tick(1.0 / 60);
  state.counters["npcs"] = static_cast<double>(shooter::NPCRegistry::of(e).size());
  int shots = 0;
  for (shooter::NPCBrain* npc : shooter::NPCRegistry::of(e).all()) shots += npc->shotsFired;
  state.counters["npc_shots"] = shots;
}
BENCHMARK(BM_RangeFightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
