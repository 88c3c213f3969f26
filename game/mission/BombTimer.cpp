/*
 * Takes a bomb from lit fuse to explosion or defusal. The fuse is lit in start, or in the first
 * update after the mission stops waiting. Lighting it schedules Execute, while update only
 * refreshes the countdown text. StopTimer clears `explode`, which Execute tests first, so that
 * flag decides the outcome.
 */
#include "mission/BombTimer.h"

#include "core/ShortFloat.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "mission/CameraShake.h"
#include "mission/GamePlay.h"
#include "shooter/ExplosiveObject.h"

namespace torvane {

std::string BombTimer::CountdownText(float seconds) { return "Time Left : " + ShortFloat(seconds); }

namespace {
// Without a GamePlay instance nothing is waited for, and start lights the fuse itself.
bool missionWaitsForStart() { return GamePlay::instance && GamePlay::instance->waitsForStart(); }
}  // namespace

void BombTimer::start() {
  if (!missionWaitsForStart()) lightFuse();
}

void BombTimer::lightFuse() {
  lit = true;
  // Scheduled before update first lowers timeDuration, so the explosion gets the full duration;
  // after this the value only feeds the display.
  invoke(&BombTimer::Execute, timeDuration);
  if (showUI) GamePlay::instance->OnToggleCounterText(true);
}

void BombTimer::update() {
  if (!lit) {
    if (missionWaitsForStart()) return;
    lightFuse();
  }
  if (!showUI) return;
  const double now = engine().time();
  if (now < next) return;
  GamePlay::instance->OnUpdateCounterText(CountdownText(timeDuration));
  timeDuration -= 1;
  // One step per second: a text drawn at 12.3 with 10 left lowers the value to 9 and sets the next
  // draw for 13.3.
  next = static_cast<float>(now) + 1;
}

void BombTimer::Execute() {
  if (!explode) return;
  auto* explosive = getComponent<shooter::ExplosiveObject>();
  if (!explosive) throw engine::NullReference("'" + gameObject().name() + "' has no explosive");
  explosive->ApplyDamage(kExplosionDamage);
  GamePlay& mission = *GamePlay::instance;
  mission.ObjectiveAcheived("TimeBomb");
  if (showUI) mission.OnToggleCounterText(false);
  auto* shake = mission.player->getComponent<CameraShake>();
  if (!shake) throw engine::NullReference("the player has no CameraShake");
  shake->setEnabled(true);
  // Only looping sources are disabled here; StopTimer passes false and disables all audio sources
  // on the object.
  silence(true);
  if (light) engine().destroy(*light);
  if (enableFire) enableFire->setActive(true);
  engine().application().vibrate();
}

void BombTimer::StopTimer() {
  GamePlay::instance->ObjectiveAcheived("BombDiffuse");
  silence(false);
  explode = false;
  if (showUI) GamePlay::instance->OnToggleCounterText(false);
  if (light) engine().destroy(*light);
  // The countdown display stops; the scheduled explosion still comes and finds the bomb defused.
  setEnabled(false);
}

// The ticking loops; the explosion's own sounds play on.
void BombTimer::silence(bool loopingOnly) {
  for (engine::AudioSource* source : gameObject().getComponents<engine::AudioSource>())
    if (!loopingOnly || source->loop) source->setEnabled(false);
}

void BombTimer::reflect(engine::TypeBuilder<BombTimer>& t) {
  t.field("timeDuration", &BombTimer::timeDuration);
  t.field("showUI", &BombTimer::showUI);
  t.field("enableFire", &BombTimer::enableFire);
  t.field("light", &BombTimer::light);
  t.state("next", &BombTimer::next);
  t.state("explode", &BombTimer::explode);
  t.state("lit", &BombTimer::lit);
  t.op("Execute", &BombTimer::Execute);
  t.op("StopTimer", &BombTimer::StopTimer);
}

TORVANE_DEFINE_TYPE(BombTimer)

}  // namespace torvane
