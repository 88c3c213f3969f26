#pragma once
// The effects' spinner: turns its object steadily about one of its own axes (a rotor, a glowing
// ring, a spinning pickup) by `degreesPerSecond` of game time. Scene behaviours that should stand
// still in slow motion switch it off.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class AutoRotate : public Behaviour {
  TORVANE_COMPONENT(AutoRotate, Behaviour)
 public:
  Vec3 axis{0, 1, 0};  // in the object's own axes
  float degreesPerSecond = 90;

  static void reflect(TypeBuilder<AutoRotate>& t);
  void update() override;
};

}  // namespace engine
