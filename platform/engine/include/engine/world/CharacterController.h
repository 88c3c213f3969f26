#pragma once
// A character controller: an upright capsule moved by Move with collide-and-slide (it climbs
// ledges up to `stepOffset`, treats slopes steeper than `slopeLimit` as walls and stands on what is
// below it). It moves its object at once; it is not pushed by bodies and does not push them. It is
// a collider too: trigger volumes report it, and colliders on its object and below move with it
// (its own `isTrigger` and `walkable` do not apply).
#include "engine/physics/Types.h"
#include "engine/world/Collider.h"

namespace engine {

using CollisionFlags = physics::CollisionFlags;
using physics::hasFlag;

class CharacterController : public Collider {
  TORVANE_COMPONENT(CharacterController, Collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.01f;

  static void reflect(TypeBuilder<CharacterController>& t);

  // Moves by `motion` against the world and returns what it touched (Sides, Above, Below).
  // Disabled, or with its object off, it does not move.
  CollisionFlags Move(Vec3 motion);
  // The last move touched ground below.
  bool isGrounded() const;
  CollisionFlags collisionFlags() const;
  // How fast it moved between the last two physics steps.
  Vec3 velocity() const;

  std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const override;
  // The capsule in world units for an object of world scale `scale` (absolute values).
  physics::ControllerSettings settingsAt(Vec3 scale) const;

  void onEnable() override;
  void onDisable() override;

  physics::ControllerId controllerId() const { return controllerId_; }

 private:
  friend class PhysicsSystem;
  physics::ControllerId controllerId_ = physics::ControllerId::None;
  physics::ControllerSettings applied_;
  Vec3 syncedPosition_{0, 0, 0};
  Quat syncedRotation_{1, 0, 0, 0};
};

}  // namespace engine
