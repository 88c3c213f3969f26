#include "demo/RangeDemoHooks.h"

#include "shooter/Hooks.h"

namespace demo {

using shooter::BulletCamera;
using shooter::FPSPlayer;
using shooter::Hooks;
using shooter::WeaponBehaviour;

void RangeDemoHooks::reflect(engine::TypeBuilder<RangeDemoHooks>& t) {
  t.field("slowMotionScale", &RangeDemoHooks::slowMotionScale);
  t.field("fireActions", &RangeDemoHooks::fireActions);
  t.field("lastReserve", &RangeDemoHooks::lastReserve);
  t.field("projectilesLaunched", &RangeDemoHooks::projectilesLaunched);
  t.field("bulletCameraShots", &RangeDemoHooks::bulletCameraShots);
  t.field("kills", &RangeDemoHooks::kills);
  t.field("headKills", &RangeDemoHooks::headKills);
  t.field("civilianHits", &RangeDemoHooks::civilianHits);
  t.field("playerHits", &RangeDemoHooks::playerHits);
  t.field("lastHitDirection", &RangeDemoHooks::lastHitDirection);
  t.field("healthPickups", &RangeDemoHooks::healthPickups);
  t.field("lowHealthAlarms", &RangeDemoHooks::lowHealthAlarms);
  t.field("healthBarUpdates", &RangeDemoHooks::healthBarUpdates);
  t.field("playerDead", &RangeDemoHooks::playerDead);
}

void RangeDemoHooks::onEnable() {
  Hooks& hooks = Hooks::of(engine());
  hooks.fireActionEnded.connect(*this, [this](WeaponBehaviour&, int reserve) {
    ++fireActions;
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
  hooks.bulletCameraEnded.connect(*this, [this](BulletCamera&) { engine().setTimeScale(1); });
  hooks.characterDied.connect(*this, [this](engine::GameObject& character, bool headHit) {
    ++kills;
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
