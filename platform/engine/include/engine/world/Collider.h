#pragma once
// The base of every collider: a shape on a scene object that solid things bump into, or a trigger
// volume that reports what goes in and out. A collider moves with the nearest Rigidbody or
// CharacterController on its object or above it; without one it is level geometry that stays
// where its object is (and follows, at the next physics step, when game code moves the object).
//
// Trigger and collision callbacks go to the live components of the collider's object and, for a
// collider on a child of a body, of the body's object too. The other side is passed in; game code
// tells sides apart by `other.gameObject().tag()` and `.name()`.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Types.h"
#include "engine/world/Collision.h"

namespace engine {

class CharacterController;
class PhysicsSystem;
class Rigidbody;

// Where a collider currently is in the physics world (kept by PhysicsSystem).
struct ColliderBinding {
  enum class Owner : std::uint8_t { None, Static, Body, Controller };
  Owner owner = Owner::None;
  physics::ColliderId id = physics::ColliderId::None;
  Rigidbody* body = nullptr;
  CharacterController* controller = nullptr;
  physics::ColliderDesc desc;  // as handed to the world: sizes and offsets in world units
  physics::Pose ownerPose;     // static colliders: the object pose last pushed
  // What `desc` and `ownerPose` were worked out from: the latest change of the transforms they
  // depend on, the object's scale and the collider's centre and turn (a sync that finds all of them
  // as they were has nothing to do).
  std::uint64_t placedStamp = kNeverPlaced;
  Vec3 placedScale{1, 1, 1};
  Vec3 placedCenter{0, 0, 0};
  Quat placedTurn{1, 0, 0, 0};
  static constexpr std::uint64_t kNeverPlaced = ~std::uint64_t{0};
};

class Collider : public Behaviour {
  TORVANE_COMPONENT(Collider, Behaviour)
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};   // the shape's centre in the object's frame (scaled with the object)
  bool walkable = false;  // level geometry whose upward faces agents may walk on

  static void reflect(TypeBuilder<Collider>& t);

  // Switches between trigger and solid at once; assigning `isTrigger` takes effect at the next
  // physics step. Either way an overlap that was going on ends with an exit.
  void setTrigger(bool trigger);
  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  bool isInWorld() const { return binding_.id != physics::ColliderId::None; }
  physics::ColliderId physicsId() const { return binding_.id; }
  const ColliderBinding& binding() const { return binding_; }

  // The shape for an object of world scale `scale` (absolute values); none, with the reason in
  // `problem`, when it cannot be made.
  virtual std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const = 0;
  // The shape's turn within the object (capsules lying along X or Z).
  virtual Quat shapeOrientation() const { return Quat(1, 0, 0, 0); }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsSystem;
  std::uint64_t serial_ = 0;  // the physics world's user data for this collider; never reused
  ColliderBinding binding_;
};

}  // namespace engine
