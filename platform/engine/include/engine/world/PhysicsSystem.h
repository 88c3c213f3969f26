#pragma once
// The physics world of one engine and its wiring to the scene's components (a per-engine service,
// see EngineServices). Colliders, bodies and controllers enter it when enabled and leave it when
// disabled or destroyed. Once per fixed step it pushes what game code changed (moved objects,
// edited fields), steps the world, places the bodies' objects and delivers the step's trigger
// and collision callbacks.
//
// Exits: a pair that stops overlapping in a step exits in that step. One whose side is switched
// off or disabled exits in the next step. One whose side is destroyed exits at once, while the
// destroyed side's object still exists (so the survivor can read its tag and name), and only to
// components that are not being destroyed themselves.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class CharacterController;
class Collider;
class MeshLibrary;
struct ContactReceivers;
struct OwnerChoice;
struct Placement;
class Rigidbody;

class PhysicsSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem& of(Engine& engine);
  static PhysicsSystem* find(const Engine& engine);

  Engine& engine() const { return engine_; }
  physics::PhysicsWorld& world() { return world_; }
  const physics::PhysicsWorld& world() const { return world_; }
  MeshLibrary& meshes() { return *meshes_; }

  // One fixed step: push changes, step, place bodies, deliver callbacks.
  void step(double dt);
  // Pushes objects moved and fields edited by game code to the world.
  void syncTransforms();

  // The collider behind a physics collider or its user data; none once it was destroyed.
  Collider* colliderOf(physics::ColliderId id) const;
  Collider* colliderOfSerial(std::uint64_t serial) const;
  // The body a collider moves with (a live one in its object or above).
  Rigidbody* bodyOf(const Collider& collider) const;

  void ignoreCollision(Collider& a, Collider& b, bool ignore);
  bool isIgnoring(const Collider& a, const Collider& b) const;

  // ---- used by the components -------------------------------------------------------------
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void forgetCollider(Collider& collider);  // destroyed: overlaps on record exit now
  void setTrigger(Collider& collider, bool trigger);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void syncBody(Rigidbody& body);  // before a call on the body: its fields and object pose
  void addController(CharacterController& controller);
  void removeController(CharacterController& controller);
  void syncController(CharacterController& controller);
  void placeControllerObject(CharacterController& controller);  // after a move

 private:
  using SerialPair = std::pair<std::uint64_t, std::uint64_t>;  // lower serial first

  void bindCollider(Collider& c);
  void unbindCollider(Collider& c);
  void dropBindingsOf(const void* owner);  // colliders whose owner left the world with them
  void rebindBelow(GameObject& root);
  void syncCollider(Collider& c);
  bool placedAsBefore(const Collider& c, const OwnerChoice& owner) const;
  void notePlacement(Collider& c, const OwnerChoice& owner, const Placement& placement);
  bool createInWorld(Collider& c, physics::ColliderDesc desc, const physics::Pose& ownerPose);
  void applyIgnores(const Collider& c);
  void placeBodyObjects();
  void deliverEvents();
  void deliverTrigger(const physics::TriggerEvent& e);
  void deliverCollision(const physics::CollisionEvent& e);
  void exitAllOverlapsOf(Collider& c);
  ContactReceivers receiversFor(Collider& c) const;
  std::uint64_t serialFor(Collider& c);

  Engine& engine_;
  physics::PhysicsWorld world_;
  std::unique_ptr<MeshLibrary> meshes_;
  std::uint64_t nextSerial_ = 1;
  // All by serial, so that every pass runs in creation order and two runs agree.
  std::map<std::uint64_t, Collider*> known_;  // enabled once and not destroyed
  std::map<std::uint64_t, Collider*> bound_;  // in the world now (controllers' capsules too)
  std::map<std::uint64_t, Rigidbody*> bodies_;
  std::map<std::uint64_t, CharacterController*> controllers_;
  std::set<SerialPair> overlapping_;  // trigger pairs that entered and have not exited
  std::set<SerialPair> ignored_;
};

}  // namespace engine
