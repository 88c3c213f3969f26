#pragma once
// A thrown grenade: a physical body that bounces and rolls, armed when thrown, that detonates when
// its fuse has burnt down.
#include <memory>

#include "engine/Component.h"
#include "shooter/Blast.h"

namespace shooter {

class Grenade : public engine::Behaviour {
  TORVANE_COMPONENT(Grenade, engine::Behaviour)
 public:
  float fuseSeconds = 3;
  BlastSettings blast;
  std::shared_ptr<const engine::Template> effect;
  float effectSeconds = 3;
  std::shared_ptr<const engine::AudioClip> explosionSound;
  bool armOnStart = false;  // a grenade placed in the level rather than thrown
  bool armed = false;
  bool exploded = false;

  static void reflect(engine::TypeBuilder<Grenade>& t);

  void arm();
  void Detonate();

  void start() override;
};

}  // namespace shooter
