/*
 * Forwards the engine's trigger callbacks to the shooter framework's player, which start() looks
 * up on the same object and the callbacks then dereference.
 */
#include "mission/PlayerTriggerEvents.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "shooter/FPSPlayer.h"

namespace torvane {

void PlayerTriggerEvents::start() { player_.reset(getComponent<shooter::FPSPlayer>()); }

shooter::FPSPlayer& PlayerTriggerEvents::body() const { return *player_; }

// The death volume is known by its name, whatever its tag.
void PlayerTriggerEvents::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name() == "DeathTrigger") body().ApplyDamage(kDeathDamage, nullptr, false);
}

void PlayerTriggerEvents::onTriggerStay(engine::Collider& other) {
  // Repeated for as long as the overlap lasts, so the offer is renewed after leaving another
  // usable volume has stopped it.
  if (other.gameObject().compareTag("Usable")) body().StartTriggerPickup(other.gameObject());
}

void PlayerTriggerEvents::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("Usable")) body().StopTriggerPickup();
}

void PlayerTriggerEvents::reflect(engine::TypeBuilder<PlayerTriggerEvents>&) {}

TORVANE_DEFINE_TYPE(PlayerTriggerEvents)

}  // namespace torvane
