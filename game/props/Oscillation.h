#pragma once
// A prop that swings to and fro along `direction` with a period of 2π seconds of game time (a
// hovering platform, a swaying sign): every frame it moves by direction × sin(game time) × speed ×
// frame time, so it swings about where it started without drifting. A player who steps into its
// trigger volume rides along (becomes its child) until leaving the volume.
#include "engine/Component.h"
#include "engine/Math.h"

namespace torvane {

class Oscillation : public engine::Behaviour {
  TORVANE_COMPONENT(Oscillation, engine::Behaviour)
 public:
  engine::Vec3 direction{0, 0, 0};
  float speed = 1;

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<Oscillation>& t);
};

}  // namespace torvane
