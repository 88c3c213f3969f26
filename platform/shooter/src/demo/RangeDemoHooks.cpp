/*
 * Gathers counts and last values from the shooter's hooks, so that a demo's state can be read from
 * one component's fields. awake hands a small handler to each hook it uses, and onDestroy resets
 * the hooks again. Two handlers also act on the game: the bullet camera slows time while it runs,
 * and civilian hits are passed on as damage.
 */
#include "shooter/demo/RangeDemoHooks.h"

#include "shooter/Hooks.h"
#include "shooter/demo/CivilianDemo.h"

namespace shooter {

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

void RangeDemoHooks::awake() {
  Hooks& hooks = Hooks::of(engine());
  // The handlers are held by the Hooks service and can be called after this component is gone, so
  // they capture a Ref and test it before use.
  const engine::Ref<RangeDemoHooks> self(this);
  engine::Engine* e = &engine();
  hooks.fireActionEnded = [self](WeaponBehaviour&, int reserve) {
    if (!self) return;
    ++self->fireActions;
    self->lastReserve = reserve;
  };
  hooks.projectileLaunched = [self](WeaponBehaviour&, int reserve) {
    if (!self) return;
    ++self->projectilesLaunched;
    self->lastReserve = reserve;
  };
  hooks.bulletCameraStarted = [self, e](BulletCamera&) {
    if (!self) return;
    ++self->bulletCameraShots;
    e->setTimeScale(self->slowMotionScale);
  };
  // Works without self, so time returns to normal speed even if this component was destroyed while
  // the bullet camera was running.
  hooks.bulletCameraEnded = [e](BulletCamera&) { e->setTimeScale(1); };
  hooks.characterDied = [self, e](engine::GameObject& character, bool headHit) {
    if (!self) return;
    ++self->kills;
    if (headHit) ++self->headKills;
    e->log().info("'" + character.name() + "' down" + (headHit ? " (head)" : ""));
  };
  hooks.playerDied = [self](FPSPlayer&) {
    if (self) self->playerDead = true;
  };
  hooks.lowHealth = [self](FPSPlayer&, std::shared_ptr<const engine::AudioClip>) {
    if (self) ++self->lowHealthAlarms;
  };
  hooks.healthPickedUp = [self](engine::GameObject&) {
    if (self) ++self->healthPickups;
  };
  hooks.playerHitDirection = [self](int dir) {
    if (!self) return;
    ++self->playerHits;
    self->lastHitDirection = dir;
  };
  hooks.civilianHit = [self](engine::GameObject& civilian, int damage, const std::string& attackerTag) {
    if (!self) return;
    // Counts the hit even when the civilian has no CivilianDemo to take the damage.
    ++self->civilianHits;
    if (auto* c = civilian.getComponent<CivilianDemo>()) c->ApplyDamage(damage, attackerTag);
  };
  hooks.enemyHealthChanged = [self](engine::GameObject&, float, float) {
    if (self) ++self->healthBarUpdates;
  };
}

void RangeDemoHooks::onDestroy() {
  // Looks the service up and skips the reset if there is none.
  if (auto* hooks = engine().findService<Hooks>()) hooks->reset();
}

TORVANE_DEFINE_TYPE(RangeDemoHooks)

}  // namespace shooter
