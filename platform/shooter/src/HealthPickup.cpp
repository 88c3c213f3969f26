/*
 * Heals a living player who enters the trigger, then plays a sound, signals the pickup and
 * destroys itself.
 */
#include "shooter/HealthPickup.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/PositionalAudio.h"

namespace shooter {

void HealthPickup::reflect(engine::TypeBuilder<HealthPickup>& t) {
  t.field("healAmount", &HealthPickup::healAmount);
  t.field("onlyWhenHurt", &HealthPickup::onlyWhenHurt);
  t.field("pickupSound", &HealthPickup::pickupSound);
  t.state("taken", &HealthPickup::taken);
}

void HealthPickup::onTriggerEnter(engine::Collider& other) {
  if (taken) return;
  FPSPlayer* player = other.gameObject().getComponentInParent<FPSPlayer>();
  if (!player || player->dead) return;
  // A refused pickup stays in place and is judged again at the next trigger entry.
  if (onlyWhenHurt && player->hitPoints >= player->maxHitPoints) return;
  // Set before healing, so that a second collider of the same player cannot collect it again
  // before the object is gone.
  taken = true;
  player->HealPlayer(healAmount);
  playSoundAt(engine(), pickupSound, transform().position());
  Hooks::of(engine()).healthPickedUp.emit(gameObject());
  engine().destroy(gameObject());
}

TORVANE_DEFINE_TYPE(HealthPickup)

}  // namespace shooter
