#pragma once
// Range sandbox: a steel plate tagged "Ricochet", standing in for the game's ricochet surfaces.
// `Ricochet()` (what the framework's default hook calls) plays a whine, at most once a second.
#include <memory>

#include "engine/Engine.h"

namespace shooter {

class RicochetDemo : public engine::Behaviour {
  TORVANE_COMPONENT(RicochetDemo, engine::Behaviour)
 public:
  std::shared_ptr<const engine::AudioClip> sound;
  int ricochets = 0;  // whines played
  float quietUntil = 0;

  static void reflect(engine::TypeBuilder<RicochetDemo>& t);

  void Ricochet();
};

}  // namespace shooter
