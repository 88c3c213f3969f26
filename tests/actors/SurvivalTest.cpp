// Spawners and survival: where and how many NPCs a spawner makes and how it is set off; the
// survival batches 10 s after the start and every 30 s, on the game clock (standing still while
// paused), until stopped; the survival clock.
#include <algorithm>
#include <set>

#include "ActorsScene.h"
#include "actors/EnemySpawner.h"
#include "actors/SurvivalModeManager.h"
#include "mission/TimerScript.h"
#include "shooter/NPCBrain.h"
#include "shooter/WaypointGroup.h"

using namespace actorstest;
using torvane::EnemySpawner;
using torvane::SurvivalModeManager;
using torvane::TimerScript;

namespace {

struct Spawners : ::testing::Test {
  Spawners() { game.player().invulnerable = true; }
  // A spawner on an object of its own with spawn points along x at z = 20, and two templates.
  EnemySpawner& spawner(int points, bool active = true) {
    engine::GameObject& o = game.object("Spawner");
    o.setActive(active);
    auto* s = o.addComponent<EnemySpawner>();
    for (int i = 0; i < points; ++i) s->enemyPositions.emplace_back(&game.object("Point", {i * 3.0f - 3, 0, 20}).transform());
    s->enemyPrefabs = {game.engine().findTemplate("enemies/Rifleman"), game.engine().findTemplate("enemies/Rusher")};
    return *s;
  }
  std::vector<shooter::NPCBrain*> npcs() { return game.engine().findObjectsOfType<shooter::NPCBrain>(); }
  InPlay game;
};

}  // namespace

TEST_F(Spawners, OneNpcAtEachPointEachFromATemplatePickedOnItsOwn) {
  EnemySpawner& s = spawner(3);
  std::multiset<std::string> names;
  for (int batch = 0; batch < 4; ++batch) {
    s.SpawnEnemy();
    EXPECT_EQ(s.amount, 3);
  }
  const auto all = npcs();
  ASSERT_EQ(all.size(), 12u);
  for (auto* npc : all) names.insert(npc->gameObject().name());
  EXPECT_GT(names.count("Rifleman"), 0u);
  EXPECT_GT(names.count("Rusher"), 0u);
  // At the points, in their order, batch after batch.
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i]->transform().position(), Vec3(static_cast<float>(i % 3) * 3 - 3, 0, 20)) << i;
}

TEST_F(Spawners, NewNpcsChaseOrPatrolOrKeepTheirTemplatesSettings) {
  engine::GameObject& route = game.object("Route");
  auto* waypoints = route.addComponent<shooter::WaypointGroup>();
  struct Case {
    bool followPlayer;
    bool withRoute;
    bool chases, patrols;
  };
  for (const Case& c : {Case{true, true, true, false}, Case{false, true, false, true}, Case{false, false, false, false}}) {
    EnemySpawner& s = spawner(1);
    s.followPlayer = c.followPlayer;
    if (c.withRoute) s.wayPoint.reset(waypoints);
    s.SpawnEnemy();
    shooter::NPCBrain* npc = npcs().back();
    EXPECT_EQ(npc->followPlayer, c.chases);
    EXPECT_EQ(npc->patrol, c.patrols);
    EXPECT_EQ(npc->waypoints.get(), c.patrols ? waypoints : nullptr);
    game.engine().destroy(s.gameObject());
    game.engine().destroy(npc->gameObject());
    game.s.frames(1);
  }
}

TEST_F(Spawners, ATriggerSpawnerFiresOnceWhenThePlayerWalksInAndGoes) {
  EnemySpawner& s = spawner(3);
  auto* volume = s.gameObject().addComponent<engine::BoxCollider>();
  volume->isTrigger = true;
  s.transform().setLocalScale({4, 4, 4});
  s.transform().setPosition({0, 1, 8});
  game.s.frames(5);
  EXPECT_TRUE(npcs().empty()) << "nothing before the player comes";
  engine::Ref<engine::GameObject> spawnerObject(&s.gameObject());
  game.player().transform().setPosition({0, 0, 8});
  game.s.frames(3);
  EXPECT_EQ(npcs().size(), 3u);
  EXPECT_FALSE(spawnerObject) << "the spawner is gone";
  game.player().transform().setPosition({0, 0, 0});
  game.s.frames(3);
  game.player().transform().setPosition({0, 0, 8});
  game.s.frames(3);
  EXPECT_EQ(npcs().size(), 3u);
}

TEST_F(Spawners, AStartSpawnerFiresOnItsFirstFrameOnlyAndEveryBatchSwitchesItsObjectsOn) {
  EnemySpawner& s = spawner(2, false);
  s.spawnOnStart = true;
  engine::GameObject& guard = game.object("Guard");
  guard.setActive(false);
  s.enableEnemies.emplace_back(&guard);
  game.s.frames(2);
  EXPECT_TRUE(npcs().empty());
  s.gameObject().setActive(true);
  game.s.frames(1);
  EXPECT_EQ(npcs().size(), 2u);
  EXPECT_TRUE(guard.activeSelf());
  s.gameObject().setActive(false);
  guard.setActive(false);
  game.s.frames(1);
  s.gameObject().setActive(true);
  game.s.frames(2);
  EXPECT_EQ(npcs().size(), 2u) << "switched on again, it does not fire again";

  EnemySpawner& empty = spawner(0);
  empty.enableEnemies.emplace_back(&guard);
  empty.SpawnEnemy();
  EXPECT_EQ(empty.amount, 0);
  EXPECT_TRUE(guard.activeSelf()) << "with no spawn points it still switches its objects on";
  EXPECT_EQ(npcs().size(), 2u);
}

namespace {

// The fixture's survival manager object with the arena's rhythm on it and a spawner of two points.
struct Survival : Spawners {
  Survival() {
    EnemySpawner& arena = spawner(2, false);
    manager = game.s.object("SurvivalManager").addComponent<SurvivalModeManager>();
    manager->enemySpawner.reset(&arena);
    timer().countUp = true;
  }
  TimerScript& timer() { return *game.s.object("SurvivalManager").getComponent<TimerScript>(); }
  // Game-clock times (from the start) at which the NPC count grew, over `seconds` of frames; the
  // time scale is 0 for `pausedFor` seconds from `pauseAt`.
  std::vector<double> batchTimes(double seconds, double pauseAt = -1, double pausedFor = 0) {
    std::vector<double> out;
    const double start = game.engine().time();
    std::size_t seen = npcs().size();
    for (int frame = 0; frame < seconds * 60; ++frame) {
      const double real = frame / 60.0;
      game.engine().setTimeScale(real >= pauseAt && real < pauseAt + pausedFor ? 0 : 1);
      game.s.frames(1);
      if (npcs().size() > seen) out.push_back(game.engine().time() - start);
      seen = npcs().size();
    }
    game.engine().setTimeScale(1);
    return out;
  }
  SurvivalModeManager* manager = nullptr;
};

void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.05) << i;
}

}  // namespace

TEST_F(Survival, BatchesComeTenSecondsAfterTheStartAndEveryThirtyUntilStopped) {
  manager->StartEnemySpawning();
  EXPECT_TRUE(manager->enemySpawner->gameObject().activeSelf());
  expectTimes(batchTimes(71), {10, 40, 70});
  EXPECT_EQ(npcs().size(), 6u);
  // A won mission ignores the time-up of the stop, so the arena stays to show that no batch comes.
  game.mission().leveldone = true;
  manager->StopSpawning();
  EXPECT_FALSE(timer().isRunning());
  EXPECT_TRUE(batchTimes(65).empty());
}

TEST_F(Survival, StoppingStopsTheTimerWhichEndsTheRun) {
  manager->StartEnemySpawning();
  game.s.seconds(12);
  manager->StopSpawning();
  EXPECT_FALSE(manager->started);
  EXPECT_FALSE(game.s.shown("HUD/TimerPanel"));
  EXPECT_TRUE(game.mission().levelfail);
}

TEST_F(Survival, ThePausedGameHoldsTheBatchesBack) {
  manager->StartEnemySpawning();
  // Paused for 12 s from 5 s of real time: the batches keep to the game clock.
  expectTimes(batchTimes(12 + 41, 5, 12), {10, 40});
}

TEST_F(Survival, TheArenaClockCountsTheTimeSurvived) {
  manager->StartEnemySpawning();
  EXPECT_EQ(game.s.textOf("HUD/TimerPanel"), "00:00:00");
  game.s.seconds(75.02);
  EXPECT_EQ(timer().secondsLeft(), 75);
  EXPECT_EQ(game.s.textOf("HUD/TimerPanel"), "00:01:15");
  game.s.seconds(0.5);
  game.engine().setTimeScale(0);
  game.s.seconds(5);
  game.engine().setTimeScale(1);
  game.s.seconds(0.6);
  EXPECT_EQ(timer().secondsLeft(), 76) << "the clock stands while the game is paused";
  // Five seconds of bullet-camera slow motion are two of the game's: counted once it is over.
  game.engine().setTimeScale(0.4);
  game.s.seconds(5);
  EXPECT_EQ(timer().secondsLeft(), 76);
  game.engine().setTimeScale(1);
  game.s.frames(1);
  EXPECT_EQ(timer().secondsLeft(), 78);
  EXPECT_EQ(game.s.textOf("HUD/TimerPanel"), "00:01:18");
  EXPECT_FALSE(game.mission().levelfail);
}

TEST_F(Survival, ACountingDownTimerStartsFromTenAndEndsTheRunWhenItRunsOut) {
  timer().countUp = false;
  manager->StartEnemySpawning();
  EXPECT_EQ(game.s.textOf("HUD/TimerPanel"), "00:00:10");
  game.s.seconds(10.1);
  EXPECT_FALSE(timer().isRunning());
  EXPECT_TRUE(game.mission().levelfail);
}
