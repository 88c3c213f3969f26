#pragma once
// Range sandbox: the wind holder on the bow, standing in for the game's wind component. The
// framework reads `windDirection` and `force` by name when the bow looses an arrow, and the
// inventory's set-wind writes `windDirection`.
#include "engine/Engine.h"

namespace shooter {

class WindHolderDemo : public engine::Behaviour {
  TORVANE_COMPONENT(WindHolderDemo, engine::Behaviour)
 public:
  engine::Vec3 windDirection{0, 0, 0};
  float force = 0;

  static void reflect(engine::TypeBuilder<WindHolderDemo>& t);
};

}  // namespace shooter
