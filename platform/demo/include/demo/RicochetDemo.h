#pragma once
// Range sandbox: a steel plate tagged "Ricochet", standing in for the game's ricochet surfaces.
// An NPC's shot on it calls `Ricochet()`, which plays a whine, at most once a second.
#include <memory>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace demo {

class RicochetDemo : public engine::Behaviour, public shooter::RicochetSurface {
  TORVANE_COMPONENT(RicochetDemo, engine::Behaviour)
 public:
  std::shared_ptr<const engine::AudioClip> sound;
  int ricochets = 0;  // whines played
  float quietUntil = 0;

  static void reflect(engine::TypeBuilder<RicochetDemo>& t);

  void Ricochet();
  void onRicochet() override { Ricochet(); }
};

}  // namespace demo
