#pragma once
// A bottle launcher: every `delay` seconds of game time it throws a bottle (template and launch
// point picked at random) into the air with a push and a spin. Bottles that fall back onto the
// launcher vanish without score.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace torvane {

class BottlesThrower : public engine::Behaviour {
  TORVANE_COMPONENT(BottlesThrower, engine::Behaviour)
 public:
  static constexpr float kBottleScale = 3;

  std::vector<std::shared_ptr<const engine::Template>> bottles;  // tagged "Exploder", with a body
  std::vector<engine::Ref<engine::Transform>> throwPoints;
  float delay = 3;
  engine::Vec3 forceDirection{0, 0, 0};
  float throwForce = 15;
  float torque = 15;       // spin about the world forward axis
  float airFriction = 1.5f;  // linear drag of each bottle
  float next = 0;          // game-clock time of the next bottle

  void update() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  static void reflect(engine::TypeBuilder<BottlesThrower>& t);

 private:
  void throwBottle();
};

}  // namespace torvane
