#include "actors/SurvivalModeManager.h"

#include "actors/EnemySpawner.h"
#include "engine/Engine.h"
#include "mission/TimerScript.h"

namespace torvane {

TimerScript& SurvivalModeManager::ownTimer() {
  if (!timerScript) timerScript.reset(getComponent<TimerScript>());
  if (!timerScript) throw engine::NullReference("the survival manager '" + gameObject().name() + "' has no timer");
  return *timerScript;
}

// A spawner that spawns on its first frame brings its first batch at once when it is switched on.
// The arena's timer counts the time survived from nothing; one that counts down starts from 10.
void SurvivalModeManager::StartEnemySpawning() {
  started = true;
  next = static_cast<float>(engine().time() + kFirstBatchSeconds);
  enemySpawner->gameObject().setActive(true);
  TimerScript& timer = ownTimer();
  timer.RunTimer(timer.countUp ? 0 : kTimerSeconds);
}

void SurvivalModeManager::update() {
  if (!started || engine().time() <= next) return;
  enemySpawner->SpawnEnemy();
  next = static_cast<float>(engine().time() + kBatchSeconds);
}

void SurvivalModeManager::StopSpawning() {
  started = false;
  ownTimer().StopTimer();
}

void SurvivalModeManager::reflect(engine::TypeBuilder<SurvivalModeManager>& t) {
  t.field("enemySpawner", &SurvivalModeManager::enemySpawner);
  t.state("timerScript", &SurvivalModeManager::timerScript);
  t.state("started", &SurvivalModeManager::started);
  t.state("next", &SurvivalModeManager::next);
  t.op("StartEnemySpawning", &SurvivalModeManager::StartEnemySpawning);
  t.op("StopSpawning", &SurvivalModeManager::StopSpawning);
}

TORVANE_DEFINE_TYPE(SurvivalModeManager)

}  // namespace torvane
