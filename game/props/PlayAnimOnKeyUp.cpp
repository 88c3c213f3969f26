/*
 * Polls the space key and the particle system in every update and keeps no memory between frames.
 * Both references must be set, since update uses them directly.
 */
#include "props/PlayAnimOnKeyUp.h"

#include "engine/Engine.h"
#include "engine/scene/ParticleSystem.h"

namespace torvane {

void PlayAnimOnKeyUp::update() {
  if (engine().input().getKeyUp(engine::Key::Space)) mainProjectile->setActive(true);
  if (!mainParticleSystem->isAlive(true)) mainProjectile->setActive(false);
}

void PlayAnimOnKeyUp::reflect(engine::TypeBuilder<PlayAnimOnKeyUp>& t) {
  t.field("mainProjectile", &PlayAnimOnKeyUp::mainProjectile)
      .field("mainParticleSystem", &PlayAnimOnKeyUp::mainParticleSystem);
}

TORVANE_DEFINE_TYPE(PlayAnimOnKeyUp)

}  // namespace torvane
