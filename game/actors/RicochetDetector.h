#pragma once
// On a surface tagged "Ricochet": a hostile NPC's shot that strikes it whines off it, at most once
// a second per surface. Hits during the quiet second are neither counted nor queued.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace torvane {

class RicochetDetector : public engine::Behaviour, public shooter::RicochetSurface {
  TORVANE_COMPONENT(RicochetDetector, engine::Behaviour)
 public:
  static constexpr double kQuietSeconds = 1;

  std::vector<std::shared_ptr<const engine::AudioClip>> sounds;  // one is picked for each whine
  bool allowRico = true;  // false during the quiet second after a whine

  void Ricochet();
  // Plays one of the sounds on the surface's audio source, then keeps quiet for a second.
  engine::Routine AllowRicochet();

  void onRicochet() override { Ricochet(); }
  static void reflect(engine::TypeBuilder<RicochetDetector>& t);
};

}  // namespace torvane
