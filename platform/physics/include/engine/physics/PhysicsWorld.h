#pragma once
// The physics world: colliders, rigid bodies and character controllers, stepped at the engine's
// fixed step, with trigger and collision events per step and world queries. Knows nothing of scene
// objects: the engine keeps the ids and maps each collider's user data back to its component.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/NavGeometry.h"
#include "engine/physics/Types.h"

namespace engine::physics {

namespace detail {
struct WorldState;
}

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec3 gravity = {0.0f, -9.81f, 0.0f});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void setGravity(Vec3 gravity);
  Vec3 gravity() const;

  // --- Colliders. Unknown ids are ignored by setters and give defaults from getters.
  ColliderId createStaticCollider(const ColliderDesc& desc, const Pose& ownerPose);
  ColliderId attachCollider(BodyId body, const ColliderDesc& desc);
  ColliderId attachCollider(ControllerId controller, const ColliderDesc& desc);
  // A collider inside a trigger leaves it at once (the exit comes with the next step's events).
  void removeCollider(ColliderId id);
  void setColliderEnabled(ColliderId id, bool enabled);
  void setTrigger(ColliderId id, bool isTrigger);
  void setWalkable(ColliderId id, bool walkable);
  void setStaticPose(ColliderId id, const Pose& ownerPose);  // static colliders only
  bool contains(ColliderId id) const;
  bool isEnabled(ColliderId id) const;
  bool isTrigger(ColliderId id) const;
  std::uint64_t userData(ColliderId id) const;
  Pose colliderPose(ColliderId id) const;  // world pose of the shape (owner pose × centre)

  // Colliders of the pair stop touching and stop producing events with each other.
  void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool isIgnoring(ColliderId a, ColliderId b) const;

  // --- Bodies (dynamic or kinematic). Removing a body removes its colliders.
  BodyId createBody(const BodyDesc& desc);
  void removeBody(BodyId id);
  Pose bodyPose(BodyId id) const;
  void teleportBody(BodyId id, const Pose& pose);  // at once, velocity kept
  // Kinematic bodies arrive there at the end of the next step, pushing dynamic bodies on the way.
  void movePosition(BodyId id, Vec3 position);
  void moveRotation(BodyId id, Quat rotation);
  Vec3 velocity(BodyId id) const;
  void setVelocity(BodyId id, Vec3 velocity);
  Vec3 angularVelocity(BodyId id) const;  // radians per second
  void setAngularVelocity(BodyId id, Vec3 angularVelocity);
  void addForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::Force);
  void setKinematic(BodyId id, bool isKinematic);
  void setMass(BodyId id, float mass);
  void setUseGravity(BodyId id, bool useGravity);
  void setDrag(BodyId id, float linearDrag, float angularDrag);
  void setFreezeRotation(BodyId id, bool freeze);
  BodyDesc bodySettings(BodyId id) const;  // pose is the current one

  // --- Character controllers: a capsule moved by call-time collide-and-slide.
  ControllerId createController(Vec3 position, const ControllerSettings& settings,
                                std::uint64_t userData = 0);
  void removeController(ControllerId id);
  // Moves at once against the world; a disabled controller does not move.
  CollisionFlags move(ControllerId id, Vec3 displacement);
  bool isGrounded(ControllerId id) const;  // the last move touched ground below
  CollisionFlags lastMoveFlags(ControllerId id) const;
  Vec3 controllerPosition(ControllerId id) const;
  void teleportController(ControllerId id, Vec3 position);
  // Turns the colliders attached to the controller; its capsule stays upright.
  void setControllerRotation(ControllerId id, Quat rotation);
  // Displacement between the last two steps, per second.
  Vec3 controllerVelocity(ControllerId id) const;
  ColliderId controllerCollider(ControllerId id) const;
  void setControllerSettings(ControllerId id, const ControllerSettings& settings);
  ControllerSettings controllerSettings(ControllerId id) const;

  // --- Stepping. Events of a step replace those of the one before.
  void step(float dt);
  std::span<const TriggerEvent> triggerEvents() const;
  std::span<const CollisionEvent> collisionEvents() const;

  // --- Queries. Disabled colliders are never found; triggers only when asked.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kNoLimit,
                                QueryOptions options = {}) const;
  // One hit per collider, nearest first (ties by collider id).
  std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kNoLimit,
                                 QueryOptions options = {}) const;
  std::optional<RayHit> linecast(Vec3 from, Vec3 to, QueryOptions options = {}) const;
  bool isLineClear(Vec3 from, Vec3 to) const;  // no solid collider between the points
  // Colliders touching or inside the sphere, by collider id.
  std::vector<ColliderId> overlapSphere(Vec3 center, float radius, QueryOptions options = {}) const;

  // --- Navigation input: the triangles of the enabled static solid colliders.
  NavGeometry navigationGeometry() const;

 private:
  std::unique_ptr<detail::WorldState> state_;
};

}  // namespace engine::physics
