/*
 * Connects a character capsule to the physics world. Enabling registers it with PhysicsSystem and
 * disabling removes it; in between, Move and the queries address the world through controllerId_.
 * Without a system or an id they return neutral values: no flags, zero velocity, not grounded.
 */
#include "engine/world/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/world/PhysicsSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(CharacterController)

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth);
  t.op("isGrounded", &CharacterController::isGrounded);
}

void CharacterController::onEnable() { PhysicsSystem::of(engine()).addController(*this); }

void CharacterController::onDisable() {
  // Uses find and a null check, since there may be no physics system left to leave.
  if (PhysicsSystem* s = PhysicsSystem::find(engine())) s->removeController(*this);
}

// Sizes use the absolute scale so a mirrored object keeps a positive radius and height, while the
// centre takes the signed scale and is mirrored with it.
physics::ControllerSettings CharacterController::settingsAt(Vec3 scale) const {
  const Vec3 size = glm::abs(scale);
  physics::ControllerSettings s;
  s.radius = std::abs(radius) * std::max(size.x, size.z);
  s.height = std::max(std::abs(height) * size.y, 2 * s.radius);  // shorter than its caps: a ball
  s.center = center * scale;
  s.stepHeight = stepOffset;
  s.slopeLimit = slopeLimit;
  s.skinWidth = skinWidth;
  return s;
}

// Built from settingsAt so that this capsule and the controller's settings share the same radius
// and height.
std::optional<physics::Shape> CharacterController::shapeAt(Vec3 scale, std::string&) const {
  const physics::ControllerSettings s = settingsAt(scale);
  return physics::Shape::capsule(s.radius, s.height);
}

// The order matters: the controller is synced before the world moves it, and the object is placed
// only afterwards, from the finished move.
CollisionFlags CharacterController::Move(Vec3 motion) {
  PhysicsSystem* s = PhysicsSystem::find(engine());
  if (!s || controllerId_ == physics::ControllerId::None) return CollisionFlags::None;
  s->syncController(*this);
  const CollisionFlags flags = s->world().move(controllerId_, motion);
  s->placeControllerObject(*this);
  return flags;
}

bool CharacterController::isGrounded() const {
  PhysicsSystem* s = PhysicsSystem::find(engine());
  return s && controllerId_ != physics::ControllerId::None && s->world().isGrounded(controllerId_);
}

CollisionFlags CharacterController::collisionFlags() const {
  PhysicsSystem* s = PhysicsSystem::find(engine());
  return s && controllerId_ != physics::ControllerId::None ? s->world().lastMoveFlags(controllerId_)
                                                           : CollisionFlags::None;
}

Vec3 CharacterController::velocity() const {
  PhysicsSystem* s = PhysicsSystem::find(engine());
  return s && controllerId_ != physics::ControllerId::None ? s->world().controllerVelocity(controllerId_)
                                                           : Vec3(0, 0, 0);
}

}  // namespace engine
