#pragma once
// The survival arena's rhythm: once started, a batch of enemies from the arena's spawner 10
// seconds later and every 30 seconds after that, until stopped; the survival timer runs from the
// start. Stopping stops the timer, which ends the run.
#include "engine/Component.h"

namespace torvane {

class EnemySpawner;
class TimerScript;

class SurvivalModeManager : public engine::Behaviour {
  TORVANE_COMPONENT(SurvivalModeManager, engine::Behaviour)
 public:
  static constexpr double kFirstBatchSeconds = 10;
  static constexpr double kBatchSeconds = 30;
  // What a counting-down survival timer starts from.
  static constexpr int kTimerSeconds = 10;

  engine::Ref<EnemySpawner> enemySpawner;
  engine::Ref<TimerScript> timerScript;  // the survival timer on this object, fetched at the start
  bool started = false;
  float next = 0;  // game-clock time of the next batch

  void StartEnemySpawning();
  void StopSpawning();

  void update() override;
  static void reflect(engine::TypeBuilder<SurvivalModeManager>& t);

 private:
  TimerScript& ownTimer();
};

}  // namespace torvane
