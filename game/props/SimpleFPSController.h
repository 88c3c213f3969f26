#pragma once
// A walking test piece: moves its character controller by the "Horizontal" and "Vertical" input
// axes at `speed` in world axes while grounded, jumps at `jumpSpeed` while "Jump" is held, and
// falls by `gravity` per second in the air. The game's scenes do not use it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class CharacterController;
}

namespace torvane {

class SimpleFPSController : public engine::Behaviour {
  TORVANE_COMPONENT(SimpleFPSController, engine::Behaviour)
 public:
  engine::Ref<engine::CharacterController> characterController;  // set on the first frame
  float speed = 6;
  float jumpSpeed = 8;
  float gravity = 20;
  engine::Vec3 moveDirection{0, 0, 0};

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<SimpleFPSController>& t);
};

}  // namespace torvane
