#pragma once
// An effects test piece: releasing the space key switches `mainProjectile` on, and once
// `mainParticleSystem` (with its children) holds no live particles any more it is switched off
// again. The game's scenes do not use it.
#include "engine/Component.h"

namespace engine {
class ParticleSystem;
}

namespace torvane {

class PlayAnimOnKeyUp : public engine::Behaviour {
  TORVANE_COMPONENT(PlayAnimOnKeyUp, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> mainProjectile;
  engine::Ref<engine::ParticleSystem> mainParticleSystem;

  void update() override;
  static void reflect(engine::TypeBuilder<PlayAnimOnKeyUp>& t);
};

}  // namespace torvane
