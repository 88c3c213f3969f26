#pragma once
// Where a collider goes in the physics world: what it moves with, and its shape and offsets in
// world units, worked out from its fields and its object's transform.
#include <optional>
#include <string>

#include "engine/world/Collider.h"

namespace engine {

struct OwnerChoice {
  ColliderBinding::Owner kind = ColliderBinding::Owner::Static;
  Rigidbody* body = nullptr;
  CharacterController* controller = nullptr;

  bool sameAs(const ColliderBinding& binding) const {
    return kind == binding.owner && body == binding.body && controller == binding.controller;
  }
};

// The nearest controller or body in the world on the collider's object or above (a controller
// before a body on the same object); else it is level geometry.
OwnerChoice chooseOwner(const Collider& collider);
// The nearest body in the world on the object or above.
Rigidbody* nearestBody(const Collider& collider);

struct Placement {
  physics::ColliderDesc desc;  // offsets relative to the owner's object
  physics::Pose ownerPose;     // the collider's object (what a static collider is placed by)
  Vec3 scale{1, 1, 1};         // the collider's object's scale the shape was sized by
};

// The latest change of any transform that a collider's placement depends on: its object and
// every parent for level geometry; for a collider that moves with a body or controller, the
// objects between it and that holder, and the scale of the holder and above (the holder's own
// motion moves the collider in the world without changing its placement).
std::uint64_t placementStamp(const Collider& collider, const OwnerChoice& owner);
// The latest change of `transform` and its parents.
std::uint64_t latestChange(const Transform& transform);

// None, with the reason in `problem`, when the collider has no usable shape.
std::optional<Placement> placeCollider(const Collider& collider, const OwnerChoice& owner, std::string& problem);

// Everything but the trigger and walkable flags and the owner pose: a difference needs a new
// collider in the world.
bool sameShapeAndOffset(const physics::ColliderDesc& a, const physics::ColliderDesc& b);
bool samePose(const physics::Pose& a, const physics::Pose& b);
physics::Pose poseOf(const Transform& transform);

}  // namespace engine
