#pragma once
// A landing check: when its falling body touches a landing platform, the debug log says whether it
// came down gently ("Landed safely", below 4 m/s) or not ("Crashed").
#include "engine/Component.h"

namespace engine {
class Rigidbody;
}

namespace torvane {

class LandObject : public engine::Behaviour {
  TORVANE_COMPONENT(LandObject, engine::Behaviour)
 public:
  static constexpr float kSafeSpeed = 4;  // metres per second

  engine::Ref<engine::Rigidbody> rb;

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  static void reflect(engine::TypeBuilder<LandObject>& t);
};

}  // namespace torvane
