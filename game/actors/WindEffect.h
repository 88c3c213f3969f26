#pragma once
// A wind on one of the player's weapons: a direction (its length scales the drift too) and a
// strength. The shooter framework hands it to every projectile the weapon looses, which then
// drifts by direction × strength metres a second while it flies; its set-wind writes the direction.
#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace torvane {

class WindEffect : public engine::Behaviour, public shooter::WindHolder {
  TORVANE_COMPONENT(WindEffect, engine::Behaviour)
 public:
  // The strength a level's wind is given with: its direction's length is then the drift in
  // metres a second.
  static constexpr float kStandardForce = 1;

  engine::Vec3 windDirection{0, 0, 0};  // world axes
  float force = 0;                      // strength

  void SetWindDirection(engine::Vec3 direction) { windDirection = direction; }
  // Gives the wind to a projectile in flight; `obj` must carry the framework's projectile.
  void ApplyWindForce(engine::GameObject* obj);

  shooter::Wind wind() const override { return {windDirection, force}; }
  void setWindDirection(engine::Vec3 direction) override { SetWindDirection(direction); }

  static void reflect(engine::TypeBuilder<WindEffect>& t);
};

}  // namespace torvane
