#pragma once
// A physics body: the object is moved by the simulation (dynamic) or moves it (kinematic).
//
// After each physics step a body's object is placed where the body is. A kinematic body follows
// its object: move the object (or call MovePosition) and the body sweeps there in the next step,
// pushing dynamic bodies on the way. Moving a dynamic body's object directly teleports the body and
// keeps its velocity. Settings assigned to the fields take effect at the next call on the body or
// the next physics step, whichever comes first.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Types.h"

namespace engine {

using ForceMode = physics::ForceMode;

class PhysicsSystem;

class Rigidbody : public Behaviour {
  TORVANE_COMPONENT(Rigidbody, Behaviour)
 public:
  float mass = 1;
  float drag = 0;            // per second: velocity shrinks by 1 / (1 + drag · dt) each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;

  static void reflect(TypeBuilder<Rigidbody>& t);

  // Zero and no effect while the body is not in the world (disabled, or its object off). Getters
  // read the body as of the last step; calls that act on it first take in the object's pose and
  // the fields as they are now.
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 angularVelocity);
  Vec3 position() const;
  Quat rotation() const;

  // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A push away from `position` that falls off linearly to nothing at `radius`; `upwardsModifier`
  // lifts the point the push comes from, so that things thrown also fly up.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Kinematic bodies arrive at the end of the next step; on a dynamic body these teleport it then.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool isInWorld() const { return id_ != physics::BodyId::None; }
  physics::BodyId physicsId() const { return id_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system() const;
  PhysicsSystem* syncedSystem();
  std::uint64_t serial_ = 0;
  physics::BodyId id_ = physics::BodyId::None;
  physics::BodyDesc applied_;  // the settings last handed to the world
  physics::Pose synced_;       // the object pose as last written or pushed
  std::uint64_t syncedStamp_ = ~std::uint64_t{0};  // the transforms' latest change when synced_ was taken
};

}  // namespace engine
