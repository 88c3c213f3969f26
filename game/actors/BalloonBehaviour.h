#pragma once
// A balloon: world gravity off and a lift of `direction` times the strength of world gravity on
// its body every physics step, whatever its mass, so it rises ever faster unless its drag holds it.
#include "engine/Component.h"

namespace engine {
class Rigidbody;
}

namespace torvane {

class BalloonBehaviour : public engine::Behaviour {
  TORVANE_COMPONENT(BalloonBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Rigidbody> rigidBody;  // its own, fetched on the first frame
  bool useGravity = false;                   // false: world gravity off and the lift on
  engine::Vec3 direction{0, 0, 0};           // lift in units of world gravity; set by the spawner

  void start() override;
  void fixedUpdate() override;
  static void reflect(engine::TypeBuilder<BalloonBehaviour>& t);
};

}  // namespace torvane
