#include "actors/WaveSpawner.h"

#include "engine/Engine.h"
#include "mission/GamePlay.h"
#include "shooter/PlayerMovement.h"

namespace torvane {

void WaveSpawner::start() { maxEnemyWaves = static_cast<int>(spawners.size()); }

// The player holds the post while the defence lasts: the touch joystick goes away, and the body
// stops walking for the keys and a gamepad stick as well.
void WaveSpawner::holdPlayer(bool hold) {
  GamePlay& mission = *GamePlay::instance;
  mission.controlJoystick->setActive(!hold);
  if (auto* movement = mission.player ? mission.player->getComponent<shooter::PlayerMovement>() : nullptr)
    movement->holdPosition = hold;
}

void WaveSpawner::StartWaveSpawner() {
  holdPlayer(true);
  startRoutine("WaitForSpawn", WaitForSpawn());
}

// A wave object is normally a spawner that spawns on its first frame; the NPCs it made stay when
// it is switched off again.
engine::Routine WaveSpawner::WaitForSpawn() {
  co_await engine::WaitForSeconds{startDelay};
  for (int i = 0; i < maxEnemyWaves; ++i) {
    engine::GameObject& wave = *spawners.at(static_cast<std::size_t>(i));
    wave.setActive(true);
    co_await engine::WaitForSeconds{spawnDelay};
    wave.setActive(false);
  }
  engine().log().info("Should be successfull");
  invoke(&WaveSpawner::DefenceSuccessfull, kClosingSeconds);
}

void WaveSpawner::DefenceSuccessfull() {
  holdPlayer(false);
  GamePlay::instance->ObjectiveAcheived("Defense");
}

void WaveSpawner::reflect(engine::TypeBuilder<WaveSpawner>& t) {
  t.field("waveUI", &WaveSpawner::waveUI);
  t.field("startDelay", &WaveSpawner::startDelay);
  t.field("spawnDelay", &WaveSpawner::spawnDelay);
  t.field("spawners", &WaveSpawner::spawners);
  t.state("maxEnemyWaves", &WaveSpawner::maxEnemyWaves);
  t.field("enemies", &WaveSpawner::enemies);
  t.state("enemyCount", &WaveSpawner::enemyCount);
  t.op("StartWaveSpawner", &WaveSpawner::StartWaveSpawner);
  t.op("DefenceSuccessfull", &WaveSpawner::DefenceSuccessfull);
}

TORVANE_DEFINE_TYPE(WaveSpawner)

}  // namespace torvane
