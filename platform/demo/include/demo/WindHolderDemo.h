#pragma once
// Range sandbox: the wind holder on the bow, standing in for the game's wind component. The bow's
// arrows take its wind, and the inventory's set-wind writes its direction.
#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace demo {

class WindHolderDemo : public engine::Behaviour, public shooter::WindHolder {
  TORVANE_COMPONENT(WindHolderDemo, engine::Behaviour)
 public:
  engine::Vec3 windDirection{0, 0, 0};
  float force = 0;

  static void reflect(engine::TypeBuilder<WindHolderDemo>& t);

  shooter::Wind wind() const override { return {windDirection, force}; }
  void setWindDirection(engine::Vec3 direction) override { windDirection = direction; }
};

}  // namespace demo
