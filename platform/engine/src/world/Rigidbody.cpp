/*
 * Gives game code access to one simulated body, which PhysicsSystem creates on enable and removes
 * on disable. Calls that act on the body first push pending changes to its fields and transform,
 * so they work on current values. Outside the world those calls do nothing, velocities read as
 * zero, and position and rotation come from the transform.
 */
#include "engine/world/Rigidbody.h"

#include "engine/Engine.h"
#include "engine/world/PhysicsSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(Rigidbody)

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation);
}

void Rigidbody::onEnable() { PhysicsSystem::of(engine()).addBody(*this); }

void Rigidbody::onDisable() {
  // system() is null when the body never got into the world, for instance because its creation
  // failed, and then there is nothing to remove.
  if (PhysicsSystem* s = system()) s->removeBody(*this);
}

// The body's system while it is in the world.
PhysicsSystem* Rigidbody::system() const { return isInWorld() ? PhysicsSystem::find(engine()) : nullptr; }

// The same, after pushing what game code changed since the last step, for calls that act on it.
PhysicsSystem* Rigidbody::syncedSystem() {
  PhysicsSystem* s = system();
  // Without this, an impulse given right after a change of mass would still act on the old mass.
  if (s) s->syncBody(*this);
  return s;
}

Vec3 Rigidbody::velocity() const {
  PhysicsSystem* s = system();
  return s ? s->world().velocity(id_) : Vec3(0, 0, 0);
}

void Rigidbody::setVelocity(Vec3 v) {
  if (PhysicsSystem* s = syncedSystem()) s->world().setVelocity(id_, v);
}

Vec3 Rigidbody::angularVelocity() const {
  PhysicsSystem* s = system();
  return s ? s->world().angularVelocity(id_) : Vec3(0, 0, 0);
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (PhysicsSystem* s = syncedSystem()) s->world().setAngularVelocity(id_, w);
}

Vec3 Rigidbody::position() const {
  PhysicsSystem* s = system();
  // Reads the simulated pose without syncing, so a transform moved since the last push does not
  // show here yet.
  return s ? s->world().bodyPose(id_).position : transform().position();
}

Quat Rigidbody::rotation() const {
  PhysicsSystem* s = system();
  return s ? s->world().bodyPose(id_).rotation : transform().rotation();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (PhysicsSystem* s = syncedSystem()) s->world().addForce(id_, force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (PhysicsSystem* s = syncedSystem()) s->world().addTorque(id_, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 origin, float radius, float upwardsModifier, ForceMode mode) {
  if (!isInWorld()) return;
  const Vec3 at = position();
  const float distance = glm::length(at - origin);
  // A radius of zero or less means no limit, with full force at any distance.
  if (radius > 0 && distance > radius) return;
  // Linear falloff: at distance 3 with radius 4 a quarter of the force is left, and at the edge
  // none.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  // Lowering the origin by upwardsModifier tilts the push upwards. The falloff above still uses
  // the real origin, so the strength is unaffected.
  const Vec3 away = at - (origin - Vec3(0, upwardsModifier, 0));
  const float length = glm::length(away);
  // A body right at the lowered origin has no direction away from it, and dividing by that length
  // would give NaN, so it is pushed straight up.
  const Vec3 direction = length > 1e-6f ? away / length : axes::up;
  AddForce(direction * force * falloff, mode);
}

void Rigidbody::MovePosition(Vec3 p) {
  if (PhysicsSystem* s = syncedSystem()) s->world().movePosition(id_, p);
}

void Rigidbody::MoveRotation(Quat q) {
  // Normalized because only a unit quaternion is a pure rotation, and callers may pass one that
  // has drifted.
  if (PhysicsSystem* s = syncedSystem()) s->world().moveRotation(id_, glm::normalize(q));
}

}  // namespace engine
