/*
 * Moves the player's character controller from input, with walking, running, crouching, jumping
 * and gravity. Each update first settles the height, then the horizontal wish, then the vertical
 * speed, and makes a single Move; the collision flags of that move decide grounded for the next
 * frame's jump. Jump and ToggleCrouch can also be called as operations.
 */
#include "shooter/PlayerMovement.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Physics.h"
#include "shooter/Ballistics.h"

namespace shooter {

using engine::Vec3;

namespace {
constexpr float kGroundStick = 1.0f;  // downward speed kept on the ground so slopes are followed
}

void PlayerMovement::reflect(engine::TypeBuilder<PlayerMovement>& t) {
  t.field("walkSpeed", &PlayerMovement::walkSpeed);
  t.field("runSpeed", &PlayerMovement::runSpeed);
  t.field("crouchSpeed", &PlayerMovement::crouchSpeed);
  t.field("jumpSpeed", &PlayerMovement::jumpSpeed);
  t.field("gravityMultiplier", &PlayerMovement::gravityMultiplier);
  t.field("standingHeight", &PlayerMovement::standingHeight);
  t.field("crouchingHeight", &PlayerMovement::crouchingHeight);
  t.field("crouchChangeSpeed", &PlayerMovement::crouchChangeSpeed);
  t.field("cameraRig", &PlayerMovement::cameraRig);
  t.field("standingEyeHeight", &PlayerMovement::standingEyeHeight);
  t.state("grounded", &PlayerMovement::grounded);
  t.state("crouching", &PlayerMovement::crouching);
  t.state("running", &PlayerMovement::running);
  t.state("holdPosition", &PlayerMovement::holdPosition);
  t.state("verticalSpeed", &PlayerMovement::verticalSpeed);
  t.op("ToggleCrouch", &PlayerMovement::ToggleCrouch);
  t.op("Jump", &PlayerMovement::Jump);
}

void PlayerMovement::awake() {
  controller_ = getComponent<engine::CharacterController>();
  height_ = standingHeight;
}

void PlayerMovement::ToggleCrouch() {
  // Standing up is refused under a low ceiling; crouching down needs no check.
  if (crouching && !headRoomToStand()) return;
  crouching = !crouching;
}

// Only records the wish; fall acts on it in the next update that runs.
void PlayerMovement::Jump() { jumpAsked_ = true; }

void PlayerMovement::update() {
  if (!controller_) return;
  const float dt = static_cast<float>(engine().deltaTime());
  if (dt <= 0) return;
  const engine::Input& input = engine().input();
  if (input.getButtonDown("Crouch")) ToggleCrouch();
  if (input.getButtonDown("Jump")) jumpAsked_ = true;
  changeHeight(dt);
  const Vec3 horizontal = wishedVelocity();
  fall(dt);
  const auto flags = controller_->Move((horizontal + Vec3(0, verticalSpeed, 0)) * dt);
  grounded = engine::hasFlag(flags, engine::CollisionFlags::Below);
  // Landing replaces the gathered fall speed, which would otherwise keep growing while the player
  // stands.
  if (grounded && verticalSpeed < 0) verticalSpeed = -kGroundStick;
  // Hitting a ceiling ends the rise at once, so the player does not hang there until gravity has
  // used up the jump.
  if (engine::hasFlag(flags, engine::CollisionFlags::Above) && verticalSpeed > 0) verticalSpeed = 0;
}

Vec3 PlayerMovement::wishedVelocity() {
  const engine::Input& input = engine().input();
  if (holdPosition) {
    running = false;
    return Vec3(0, 0, 0);
  }
  engine::Vec2 move{input.getAxis("Horizontal") + scriptedInput_.x, input.getAxis("Vertical") + scriptedInput_.y};
  // Keeps diagonals from being faster: an input of (1, 1) has length 1.41 and becomes about (0.71,
  // 0.71). Shorter inputs stay as they are, so a half-pushed stick walks slower.
  if (glm::length(move) > 1) move = glm::normalize(move);
  running = !crouching && move.y > 0.1f && input.getButton("Run");
  const float speed = crouching ? crouchSpeed : (running ? runSpeed : walkSpeed);
  Vec3 forward = transform().forward();
  forward.y = 0;
  // A forward that points straight up or down has no horizontal part to normalize, so world Z
  // stands in.
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : Vec3(0, 0, 1);
  const Vec3 right = glm::cross(engine::axes::up, forward);
  return (right * move.x + forward * move.y) * speed;
}

void PlayerMovement::fall(float dt) {
  if (jumpAsked_ && grounded) {
    // A jump from a crouch stands up first; without head room the player stays crouched and the
    // jump is dropped.
    if (crouching && headRoomToStand()) crouching = false;
    if (!crouching) verticalSpeed = jumpSpeed;
  }
  // Cleared even when no jump came of it, so a press in mid-air does not fire on landing.
  jumpAsked_ = false;
  verticalSpeed += engine::Physics::gravity(engine()).y * gravityMultiplier * dt;
}

void PlayerMovement::changeHeight(float dt) {
  const float target = crouching ? crouchingHeight : standingHeight;
  if (height_ == target) return;
  const float step = crouchChangeSpeed * dt;
  height_ = height_ < target ? std::min(target, height_ + step) : std::max(target, height_ - step);
  controller_->height = height_;
  // The centre at half height keeps the capsule's bottom at the object's origin while its height
  // changes.
  controller_->center = Vec3(0, height_ * 0.5f, 0);
  if (cameraRig) {
    Vec3 p = cameraRig->localPosition();
    // The eye drops by as much as the body has shrunk: with a standing height of 1.8, an eye
    // height of 1.6 and a current height of 1.2, the camera is at 1.0.
    p.y = standingEyeHeight - (standingHeight - height_);
    cameraRig->setLocalPosition(p);
  }
}

bool PlayerMovement::headRoomToStand() const {
  const Vec3 head = transform().position() + Vec3(0, height_, 0);
  // The ray starts just below the top of the head and ends 0.05 above standing height: from 1.2 to
  // 1.8 it runs from 1.15 to 1.85.
  auto hit = castShot(engine(), head - Vec3(0, 0.05f, 0), engine::axes::up, standingHeight - height_ + 0.1f, &gameObject());
  return !hit;
}

TORVANE_DEFINE_TYPE(PlayerMovement)

}  // namespace shooter
