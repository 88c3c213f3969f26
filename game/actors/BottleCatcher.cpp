/*
 * Scores objects tagged "Exploder" that enter its trigger and destroys them, with the sound and
 * effect helpers the range targets share.
 */
#include "actors/BottleCatcher.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/world/Collider.h"

namespace torvane {

void BottleCatcher::start() { audioSource.reset(getComponent<engine::AudioSource>()); }

void BottleCatcher::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& bottle = other.gameObject();
  // A bottle with several colliders enters with each; it is caught once.
  if (!bottle.compareTag("Exploder") || bottle.isDestroyPending()) return;
  AddScore(scoreEffect);
  playHitSound(audioSource.get());
  // Placed at the bottle, not at the catcher as DamageTarget would do, and before the bottle is
  // destroyed.
  leaveBreakEffectAt(bottle.transform().position());
  engine().destroy(bottle);
}

void BottleCatcher::reflect(engine::TypeBuilder<BottleCatcher>& t) { t.state("audioSource", &BottleCatcher::audioSource); }

TORVANE_DEFINE_TYPE(BottleCatcher)

}  // namespace torvane
