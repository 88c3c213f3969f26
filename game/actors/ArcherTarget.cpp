#include "actors/ArcherTarget.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/world/Collider.h"
#include "engine/world/Collision.h"
#include "engine/world/Rigidbody.h"

namespace torvane {

void ArcherTarget::start() {
  audioSource.reset(getComponent<engine::AudioSource>());
  rb.reset(getComponent<engine::Rigidbody>());
}

// A target breaks once: a second shot or a touch of the ground in the frame it goes finds
// nothing left to hit.
void ArcherTarget::Damage() {
  if (gameObject().isDestroyPending()) return;
  if (isTarget) AddScore(scoreEffect);
  playHitSound(audioSource.get());
  leaveBreakEffectAt(transform().position());
  Explode();
}

void ArcherTarget::Explode() { engine().destroy(gameObject()); }

void ArcherTarget::onCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) touched(collision.collider->gameObject());
}

void ArcherTarget::onTriggerEnter(engine::Collider& other) { touched(other.gameObject()); }

void ArcherTarget::touched(const engine::GameObject& other) {
  if (other.compareTag("Dirt")) Damage();
}

void ArcherTarget::reflect(engine::TypeBuilder<ArcherTarget>& t) {
  t.state("audioSource", &ArcherTarget::audioSource);
  t.state("rb", &ArcherTarget::rb);
  t.op("Damage", &ArcherTarget::Damage);
  t.op("Explode", &ArcherTarget::Explode);
}

TORVANE_DEFINE_TYPE(ArcherTarget)

}  // namespace torvane
