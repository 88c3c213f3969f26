#pragma once
// The physics world's records and the Bullet objects behind them.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "CollisionFilter.h"
#include "ContactTracker.h"
#include "engine/physics/Types.h"

namespace engine::physics::detail {

struct WorldState;

enum class OwnerKind : std::uint8_t { Static, Body, Controller };

// What a Bullet collision object's user index says its user pointer is.
enum class ObjectKind : int { Collider = 1, Body = 2 };

struct ColliderRecord {
  ColliderId id = ColliderId::None;
  ColliderDesc desc;
  OwnerKind ownerKind = OwnerKind::Static;
  std::uint32_t owner = 0;  // the BodyId or ControllerId
  Pose staticPose;          // owner pose of a static collider
  WorldState* world = nullptr;
  std::unique_ptr<btStridingMeshInterface> meshInterface;
  std::unique_ptr<btCollisionShape> shape;  // this collider's alone; its user pointer is this record
  // A collision object of its own: every collider but the solid ones of a body, which are children
  // of the body's compound shape.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool isControllerCapsule = false;

  bool isBodySolid() const { return ownerKind == OwnerKind::Body && !desc.isTrigger; }
  btTransform localTransform() const;
};

struct BodyRecord {
  BodyId id = BodyId::None;
  BodyDesc settings;  // its pose is not kept up to date
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCollisionShape> rootShape;  // compound of the solid colliders, or empty
  std::vector<ColliderId> colliders;            // attached, in creation order
  std::vector<ColliderId> compoundChildren;     // child index -> collider
  Vec3 centerOfMass{0.0f};                      // in the body's frame
  std::optional<Vec3> targetPosition;
  std::optional<Quat> targetRotation;
  Vec3 stepStartVelocity{0.0f};
  Vec3 stepStartAngularVelocity{0.0f};
  bool inWorld = false;
};

struct ControllerRecord {
  ControllerId id = ControllerId::None;
  ControllerSettings settings;
  ColliderId capsule = ColliderId::None;
  std::vector<ColliderId> attachments;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // turns the attachments; the capsule stays upright
  Vec3 positionAtLastStep{0.0f};
  Vec3 velocity{0.0f};
  CollisionFlags lastFlags = CollisionFlags::None;
};

struct WorldState {
  explicit WorldState(Vec3 gravity);
  ~WorldState();

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  Vec3 gravity;

  std::uint32_t nextCollider = 1, nextBody = 1, nextController = 1;
  std::map<std::uint32_t, ColliderRecord> colliders;
  std::map<std::uint32_t, BodyRecord> bodies;
  std::map<std::uint32_t, ControllerRecord> controllers;
  IgnoredPairs ignored;
  ContactTracker contacts;

  ColliderRecord* collider(ColliderId id);
  const ColliderRecord* collider(ColliderId id) const;
  BodyRecord* body(BodyId id);
  const BodyRecord* body(BodyId id) const;
  ControllerRecord* controller(ControllerId id);
  const ControllerRecord* controller(ControllerId id) const;

  // --- Placement: keeps the Bullet objects in step with the records.
  // Puts the collider where its flags say: in the world on its own, in its body's compound, or out.
  void placeCollider(ColliderRecord& c);
  void unplaceCollider(ColliderRecord& c);
  // Rebuilds the body's compound and mass from its enabled solid colliders, keeping its pose.
  void rebuildBody(BodyRecord& b);
  void addBodyToWorld(BodyRecord& b);
  void removeBodyFromWorld(BodyRecord& b);
  // Moves the colliders that have objects of their own along with their body or controller.
  void syncAttachments(const std::vector<ColliderId>& attached);
  // Bodies asleep on something that moves or vanishes must wake to notice.
  void wakeBodiesNear(const btCollisionObject& object);

  Pose bodyPose(const BodyRecord& b) const;
  void setBodyPose(BodyRecord& b, const Pose& pose);
  btTransform bodyTransformFor(const BodyRecord& b, const Pose& pose) const;

  // The collider a Bullet object stands for; for bodies, the child at `childIndex`.
  const ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) const;

  // World pose of the owner (object origin) and of the collider's shape.
  Pose ownerPose(const ColliderRecord& c) const;
  btTransform colliderTransform(const ColliderRecord& c) const;
  bool ownerIsMoving(const ColliderRecord& c) const { return c.ownerKind != OwnerKind::Static; }
  bool sameOwner(const ColliderRecord& a, const ColliderRecord& b) const {
    return a.ownerKind == b.ownerKind && a.owner == b.owner && a.ownerKind != OwnerKind::Static;
  }
};

}  // namespace engine::physics::detail
