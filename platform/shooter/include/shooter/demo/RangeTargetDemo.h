#pragma once
// Range sandbox: a pop-up target standing in for the game's range targets. `Damage()` (what the
// framework's default range-target hook calls) knocks it flat and counts the hit; it stands up
// again after `resetSeconds`.
#include "engine/Engine.h"

namespace shooter {

class RangeTargetDemo : public engine::Behaviour {
  TORVANE_COMPONENT(RangeTargetDemo, engine::Behaviour)
 public:
  float resetSeconds = 2;
  int hits = 0;
  bool down = false;

  static void reflect(engine::TypeBuilder<RangeTargetDemo>& t);

  void Damage();
  void Raise();
};

}  // namespace shooter
