#pragma once
// A timed defence in a campaign level: the movement joystick goes away and the player's body holds
// its position whatever the input (the player can turn and shoot but not walk), the wave objects are switched on one after another, each for
// `spawnDelay` seconds after a `startDelay`, and 5 seconds after the last one the joystick comes
// back and "Defense" is reported. The defence is won by time alone.
#include <vector>

#include "engine/Component.h"

namespace torvane {

class WaveSpawner : public engine::Behaviour {
  TORVANE_COMPONENT(WaveSpawner, engine::Behaviour)
 public:
  static constexpr double kClosingSeconds = 5;

  engine::Ref<engine::GameObject> waveUI;
  float startDelay = 5;
  float spawnDelay = 10;  // seconds each wave stays switched on
  std::vector<engine::Ref<engine::GameObject>> spawners;  // one per wave, in order, off at first
  int maxEnemyWaves = 0;  // the number of waves, taken on the first frame
  std::vector<engine::Ref<engine::GameObject>> enemies;
  int enemyCount = 0;

  void StartWaveSpawner();
  engine::Routine WaitForSpawn();
  void DefenceSuccessfull();

  void start() override;
  static void reflect(engine::TypeBuilder<WaveSpawner>& t);

 private:
  void holdPlayer(bool hold);
};

}  // namespace torvane
