#pragma once
// Moves its object steadily along `direction` in its own axes (a drifting cloud, a passing
// convoy), `speed` units per second. It stands still whenever the game runs slower than normal:
// paused, and in any slow motion such as the bullet camera's.
#include "engine/Component.h"
#include "engine/Math.h"

namespace torvane {

class MoveForward : public engine::Behaviour {
  TORVANE_COMPONENT(MoveForward, engine::Behaviour)
 public:
  engine::Vec3 direction{0, 0, 0};
  float speed = 5;

  void update() override;
  static void reflect(engine::TypeBuilder<MoveForward>& t);
};

}  // namespace torvane
