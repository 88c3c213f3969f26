#pragma once
// Range sandbox: a pop-up target standing in for the game's range targets. A shot that hits it
// calls `Damage()`, which knocks it flat and counts the hit; it stands up again after
// `resetSeconds`.
#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace demo {

class RangeTargetDemo : public engine::Behaviour, public shooter::ShotTarget {
  TORVANE_COMPONENT(RangeTargetDemo, engine::Behaviour)
 public:
  float resetSeconds = 2;
  int hits = 0;
  bool down = false;

  static void reflect(engine::TypeBuilder<RangeTargetDemo>& t);

  void Damage();
  void onShot() override { Damage(); }
  void Raise();
};

}  // namespace demo
