/*
 * Keeps a velocity in moveDirection across frames and hands it, times the frame time, to the
 * character controller. Input sets it only on the ground, so the horizontal part carries on
 * unchanged through the air. start must have found the controller before update runs.
 */
#include "props/SimpleFPSController.h"

#include "engine/Engine.h"
#include "engine/world/CharacterController.h"

namespace torvane {

void SimpleFPSController::start() { characterController.reset(getComponent<engine::CharacterController>()); }

void SimpleFPSController::update() {
  engine::CharacterController& controller = *characterController;
  const engine::Input& input = engine().input();
  const auto dt = static_cast<float>(engine().deltaTime());
  // On the ground the fall starts over: standing (0) or, with "Jump" held, leaving it.
  if (controller.isGrounded()) {
    moveDirection = engine::Vec3(input.getAxis("Horizontal"), 0, input.getAxis("Vertical")) * speed;
    if (input.getButton("Jump")) moveDirection.y = jumpSpeed;
  }
  // Applied on the ground too, so each move there has a small downward part. With the defaults, a
  // jump at 8 against gravity 20 peaks after about 0.4 seconds, some 1.6 units up.
  moveDirection.y -= gravity * dt;
  controller.Move(moveDirection * dt);
}

void SimpleFPSController::reflect(engine::TypeBuilder<SimpleFPSController>& t) {
  t.state("characterController", &SimpleFPSController::characterController)
      .field("speed", &SimpleFPSController::speed)
      .field("jumpSpeed", &SimpleFPSController::jumpSpeed)
      .field("gravity", &SimpleFPSController::gravity)
      .field("moveDirection", &SimpleFPSController::moveDirection, engine::FieldUse::Both);
}

TORVANE_DEFINE_TYPE(SimpleFPSController)

}  // namespace torvane
