#pragma once
// Walking, running, jumping and crouching through the body's CharacterController: "Horizontal" and
// "Vertical" move along the body's facing, "Run" (held, forwards, standing) runs, "Jump" jumps from
// the ground, "Crouch" toggles crouching (the capsule shrinks and the camera rig lowers; standing up
// waits for head room). While `holdPosition` is set the body does not walk, whichever input asks
// (keys, a gamepad stick, a touch joystick); it still turns, falls, jumps and crouches.
#include "engine/Component.h"

namespace engine {
class CharacterController;
}

namespace shooter {

class PlayerMovement : public engine::Behaviour {
  TORVANE_COMPONENT(PlayerMovement, engine::Behaviour)
 public:
  float walkSpeed = 4;
  float runSpeed = 7;
  float crouchSpeed = 2;
  float jumpSpeed = 5;
  float gravityMultiplier = 1.5f;
  float standingHeight = 1.8f;
  float crouchingHeight = 1.1f;
  float crouchChangeSpeed = 6;  // metres of height per second while crouching or standing up
  engine::Ref<engine::Transform> cameraRig;  // lowered with the capsule
  float standingEyeHeight = 1.6f;
  bool grounded = false;
  bool crouching = false;
  bool running = false;
  bool holdPosition = false;
  float verticalSpeed = 0;

  static void reflect(engine::TypeBuilder<PlayerMovement>& t);

  // Movement asked for by code (a touch joystick, a scripted walk), added to the keys; x along the
  // body's right, y along its facing, each −1..1.
  void setMoveInput(engine::Vec2 input) { scriptedInput_ = input; }
  void ToggleCrouch();
  void Jump();
  float currentHeight() const { return height_; }

  void awake() override;
  void update() override;

 private:
  engine::Vec3 wishedVelocity();
  void fall(float dt);
  void changeHeight(float dt);
  bool headRoomToStand() const;

  engine::CharacterController* controller_ = nullptr;
  engine::Vec2 scriptedInput_{0, 0};
  float height_ = 1.8f;
  bool jumpAsked_ = false;
};

}  // namespace shooter
