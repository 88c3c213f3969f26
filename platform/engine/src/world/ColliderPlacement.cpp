/*
 * Works out how a collider enters the physics world. chooseOwner walks up the parents to find what
 * the collider moves with, and placeCollider then expresses its shape, centre and turn relative to
 * that holder. placementStamp gives a number that grows when an input transform changes, and the
 * two comparison functions tell whether descriptions or poses differ.
 */
#include "ColliderPlacement.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Rigidbody.h"

namespace engine {

using Owner = ColliderBinding::Owner;

Rigidbody* nearestBody(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (Rigidbody* body : t->gameObject().getComponents<Rigidbody>())
      if (body->isInWorld()) return body;
  return nullptr;
}

OwnerChoice chooseOwner(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    const GameObject& holder = t->gameObject();
    // A character controller is itself a collider, so it must not be chosen as its own holder. One
    // without an id is passed over, and the search goes on to bodies and then parents.
    for (CharacterController* controller : holder.getComponents<CharacterController>())
      if (controller != &collider && controller->controllerId() != physics::ControllerId::None)
        return {Owner::Controller, nullptr, controller};
    for (Rigidbody* body : holder.getComponents<Rigidbody>())
      if (body->isInWorld()) return {Owner::Body, body, nullptr};
  }
  return {};
}

physics::Pose poseOf(const Transform& transform) { return {transform.position(), transform.rotation()}; }

namespace {

// For level geometry the holder is the collider's own object, so the loop in placeCollider runs
// zero times and the centre is only scaled.
const Transform& holderOf(const Collider& collider, const OwnerChoice& owner) {
  if (owner.kind == Owner::Body) return owner.body->transform();
  if (owner.kind == Owner::Controller) return owner.controller->transform();
  return collider.transform();
}

}  // namespace

std::uint64_t latestChange(const Transform& transform) {
  std::uint64_t latest = 0;
  for (const Transform* t = &transform; t; t = t->parent()) latest = std::max(latest, t->changeStamp());
  return latest;
}

std::uint64_t placementStamp(const Collider& collider, const OwnerChoice& owner) {
  if (owner.kind != Owner::Body && owner.kind != Owner::Controller) return latestChange(collider.transform());
  const Transform& holder = holderOf(collider, owner);
  std::uint64_t latest = 0;
  // Stops short of the holder: its moves and turns must not count here, or every step of a moving
  // body would look like a new placement.
  for (const Transform* t = &collider.transform(); t && t != &holder; t = t->parent())
    latest = std::max(latest, t->changeStamp());
  // Scale still counts from the holder upwards, because the shape's size and the final centre both
  // depend on world scale.
  for (const Transform* t = &holder; t; t = t->parent()) latest = std::max(latest, t->scaleStamp());
  return latest;
}

std::optional<Placement> placeCollider(const Collider& collider, const OwnerChoice& owner, std::string& problem) {
  const Transform& t = collider.transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  auto shape = collider.shapeAt(scale, problem);
  if (!shape) return std::nullopt;
  Placement p;
  p.scale = scale;
  p.desc.shape = *shape;
  p.desc.isTrigger = collider.isTrigger;
  p.desc.walkable = collider.walkable;
  p.ownerPose = poseOf(t);
  // The centre and turn within the holder, composed from the local transforms in between rather
  // than from world poses, so that a body's own motion never changes them by rounding.
  const Transform& holder = holderOf(collider, owner);
  Vec3 center = collider.center;
  Quat turn = collider.shapeOrientation();
  for (const Transform* link = &t; link != &holder; link = link->parent()) {
    // The walk reaches the root without meeting the holder if the object was moved to another
    // parent after its owner was chosen.
    if (!link) {
      problem = "it is no longer below the object it moves with";
      return std::nullopt;
    }
    // Each step goes from a link's space to its parent's: scale, then rotate, then shift. A centre
    // of (1, 0, 0) under a link with scale 2, no rotation and position (0, 1, 0) becomes (2, 1,
    // 0); a holder scale of 3 then makes it (6, 3, 0).
    center = link->localPosition() + link->localRotation() * (link->localScale() * center);
    turn = link->localRotation() * turn;
  }
  p.desc.center = holder.lossyScale() * center;
  // Repeated quaternion products drift from unit length by rounding.
  p.desc.orientation = glm::normalize(turn);
  return p;
}

// Compares exactly, without tolerance, so even a last-digit difference counts as a change.
bool sameShapeAndOffset(const physics::ColliderDesc& a, const physics::ColliderDesc& b) {
  const physics::Shape& s = a.shape;
  const physics::Shape& o = b.shape;
  return s.type == o.type && s.halfExtents == o.halfExtents && s.radius == o.radius && s.height == o.height &&
         s.mesh == o.mesh && a.center == b.center && a.orientation == b.orientation;
}

bool samePose(const physics::Pose& a, const physics::Pose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

}  // namespace engine
