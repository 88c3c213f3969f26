/*
 * Keeps running totals of what happens on the range by listening to the shooter's signals, and
 * exposes them as reflected state. Connections are made on enable and last until the component is
 * next disabled or destroyed, so enabling it again reconnects without double counting. The
 * handlers only count and log, except the bullet camera pair, which also changes the engine's time
 * scale.
 */
#include "demo/RangeDemoHooks.h"

#include "engine/Engine.h"
#include "shooter/Hooks.h"

namespace demo {

using shooter::BulletCamera;
using shooter::FPSPlayer;
using shooter::Hooks;
using shooter::WeaponBehaviour;

void RangeDemoHooks::reflect(engine::TypeBuilder<RangeDemoHooks>& t) {
  t.field("slowMotionScale", &RangeDemoHooks::slowMotionScale);
  t.state("fireActions", &RangeDemoHooks::fireActions);
  t.state("lastReserve", &RangeDemoHooks::lastReserve);
  t.state("projectilesLaunched", &RangeDemoHooks::projectilesLaunched);
  t.state("bulletCameraShots", &RangeDemoHooks::bulletCameraShots);
  t.state("kills", &RangeDemoHooks::kills);
  t.state("headKills", &RangeDemoHooks::headKills);
  t.state("civilianHits", &RangeDemoHooks::civilianHits);
  t.state("playerHits", &RangeDemoHooks::playerHits);
  t.state("lastHitDirection", &RangeDemoHooks::lastHitDirection);
  t.state("healthPickups", &RangeDemoHooks::healthPickups);
  t.state("lowHealthAlarms", &RangeDemoHooks::lowHealthAlarms);
  t.state("healthBarUpdates", &RangeDemoHooks::healthBarUpdates);
  t.state("playerDead", &RangeDemoHooks::playerDead);
}

void RangeDemoHooks::onEnable() {
  Hooks& hooks = Hooks::of(engine());
  hooks.fireActionEnded.connect(*this, [this](WeaponBehaviour&, int reserve) {
    ++fireActions;
    // Shared with the projectile handler below, so it holds the reserve reported by whichever of
    // the two signals came last.
    lastReserve = reserve;
  });
  hooks.projectileLaunched.connect(*this, [this](WeaponBehaviour&, int reserve) {
    ++projectilesLaunched;
    lastReserve = reserve;
  });
  hooks.bulletCameraStarted.connect(*this, [this](BulletCamera&) {
    ++bulletCameraShots;
    engine().setTimeScale(slowMotionScale);
  });
  // Play returns to a scale of 1, not to the scale that was in force before the shot.
  hooks.bulletCameraEnded.connect(*this, [this](BulletCamera&) { engine().setTimeScale(1); });
  hooks.characterDied.connect(*this, [this](engine::GameObject& character, bool headHit) {
    ++kills;
    // Head kills are a subset of kills: three deaths, one by a head hit, give kills 3 and
    // headKills 1.
    if (headHit) ++headKills;
    engine().log().info("'" + character.name() + "' down" + (headHit ? " (head)" : ""));
  });
  hooks.playerDied.connect(*this, [this](FPSPlayer&) { playerDead = true; });
  hooks.lowHealth.connect(*this, [this](FPSPlayer&, std::shared_ptr<const engine::AudioClip>) { ++lowHealthAlarms; });
  hooks.healthPickedUp.connect(*this, [this](engine::GameObject&) { ++healthPickups; });
  hooks.playerHitDirection.connect(*this, [this](int dir) {
    ++playerHits;
    lastHitDirection = dir;
  });
  hooks.civilianHit.connect(*this, [this](engine::GameObject&, int, const std::string&) { ++civilianHits; });
  hooks.enemyHealthChanged.connect(*this, [this](engine::GameObject&, float, float) { ++healthBarUpdates; });
}

TORVANE_DEFINE_TYPE(RangeDemoHooks)

}  // namespace demo
