/*
 * Carries out the public physics calls on a Bullet world kept in a WorldState, where colliders,
 * bodies and controllers are records found by id. An unknown id makes a call do nothing or return
 * a neutral value. Edits change the record first and then have WorldState place the collider or
 * rebuild the body, ending contacts that no longer hold. A step applies pending body targets,
 * simulates, damps velocities, measures controller motion and finally scans for trigger overlaps
 * and touches. Controllers move between steps, through their own sweep, and queries and the
 * navigation export read the same records.
 */
#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

#include "BulletConvert.h"
#include "CharacterMover.h"
#include "ContactScan.h"
#include "ShapeFactory.h"
#include "ShapeTriangles.h"
#include "WorldQueries.h"
#include "WorldState.h"

namespace engine::physics {

using namespace detail;

namespace {

// Caps rays so that an infinite maximum distance still gives a finite end point.
constexpr float kMaxRayLength = 10000.0f;
// Bullet treats a mass of zero as immovable, so dynamic bodies are held just above it.
constexpr float kMinMass = 1e-4f;

// What stops a controller: every enabled solid but its own colliders and those it ignores.
class ControllerFilter final : public BlockingFilter {
 public:
  // Holds references only, so it must not outlive the state or the capsule; move builds one for
  // each call.
  ControllerFilter(const WorldState& state, const ColliderRecord& capsule) : state_(state), capsule_(capsule) {}

  // Coarse test on a whole object. An object that isn't a single collider is let through, because
  // its parts can only be judged in blocks, once the child index is known.
  bool mayBlock(const btCollisionObject& object) const override {
    if (&object == capsule_.object.get()) return false;
    return ObjectKind(object.getUserIndex()) != ObjectKind::Collider || blocks(object, -1);
  }

  // Final test on one collider. An object without a collider record never blocks, and the owner
  // test lets a controller pass through its own attachments.
  bool blocks(const btCollisionObject& object, int childIndex) const override {
    const ColliderRecord* c = state_.colliderOf(&object, childIndex);
    if (!c || c == &capsule_ || !c->desc.enabled || c->desc.isTrigger) return false;
    return !state_.sameOwner(*c, capsule_) && !state_.ignored.contains(c->id, capsule_.id);
  }

 private:
  const WorldState& state_;
  const ColliderRecord& capsule_;
};

// Creates the record and its shape but puts nothing into the world: the caller fills in what
// placement depends on and then calls placeCollider. Only static colliders may use a mesh shape;
// others throw before an id is taken.
ColliderRecord& newCollider(WorldState& s, const ColliderDesc& desc, OwnerKind kind, std::uint32_t owner) {
  if (desc.shape.type == ShapeType::Mesh && kind != OwnerKind::Static)
    throw std::invalid_argument("mesh colliders can only be static");
  BuiltShape built = buildShape(desc.shape);  // throws before anything changes
  std::uint32_t id = s.nextCollider++;
  ColliderRecord& c = s.colliders[id];
  c.id = ColliderId(id);
  c.desc = desc;
  c.ownerKind = kind;
  c.owner = owner;
  c.world = &s;
  c.shape = std::move(built.shape);
  c.meshInterface = std::move(built.meshInterface);
  // The shape points back at its record, so the record must stay at the same address for as long
  // as the shape lives.
  c.shape->setUserPointer(&c);
  return c;
}

// Removes a collider and everything that refers to it, but leaves its owner's list alone.
void eraseCollider(WorldState& s, ColliderRecord& c) {
  s.contacts.drop(c.id, ExitCause::Removed);
  s.unplaceCollider(c);
  s.ignored.forget(c.id);
  // Must come last: c refers into this map and dangles after the erase.
  s.colliders.erase(std::uint32_t(c.id));
}

ControllerSettings sanitized(ControllerSettings settings) {
  settings.radius = std::max(settings.radius, 1e-3f);
  settings.height = std::max(settings.height, 2.0f * settings.radius);
  settings.stepHeight = std::max(settings.stepHeight, 0.0f);
  settings.skinWidth = std::max(settings.skinWidth, 1e-3f);
  return settings;
}

// Fields not set here keep their defaults, so a caller replacing an existing capsule has to carry
// over the enabled state itself.
ColliderDesc capsuleDesc(const ControllerSettings& settings, std::uint64_t userData) {
  ColliderDesc desc;
  desc.shape = Shape::capsule(settings.radius, settings.height);
  desc.center = settings.center;
  desc.userData = userData;
  return desc;
}

// Finds the Bullet object that stands for a collider: its own if that is in the world, or the
// rigid body when the collider is one of a body's solids. Returns null when neither is in the
// world.
btCollisionObject* bulletObjectOf(WorldState& s, const ColliderRecord& c) {
  if (c.inWorld) return c.object.get();
  if (c.isBodySolid()) {
    BodyRecord* b = s.body(BodyId(c.owner));
    if (b && b->inWorld) return b->rigid.get();
  }
  return nullptr;
}

// Drops the cached contact state of the collider's object so that a change of ignored pairs
// takes effect in the next step.
void forgetCachedContacts(WorldState& s, const ColliderRecord& c) {
  if (btCollisionObject* object = bulletObjectOf(s, c))
    if (object->getBroadphaseHandle())
      s.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), &s.dispatcher);
}

// Bullet indexes by row first and glm by column first, so the swapped indices copy the same matrix
// and don't transpose it.
glm::mat3 basisOf(const btRigidBody& rigid) {
  const btMatrix3x3& b = rigid.getWorldTransform().getBasis();
  glm::mat3 m;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[col][row] = b[row][col];
  return m;
}

// Torque giving the body the angular acceleration `alpha`, whatever its inertia.
Vec3 torqueFor(const btRigidBody& rigid, Vec3 alpha) {
  // Bullet keeps the inverse inertia as a diagonal in the body's own axes, so the acceleration is
  // turned into those axes, divided there and turned back. An inverse inertia of 0.5 and an
  // acceleration of 3 about that axis give a torque of 6. An axis with zero inverse inertia can't
  // be turned and gets no torque.
  glm::mat3 r = basisOf(rigid);
  Vec3 inv = toGlm(rigid.getInvInertiaDiagLocal());
  Vec3 local = glm::transpose(r) * alpha;
  for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0.0f ? local[i] / inv[i] : 0.0f;
  return r * local;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Vec3 gravity) : state_(std::make_unique<WorldState>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 gravity) {
  state_->gravity = gravity;
  state_->world.setGravity(toBt(gravity));
  // Bullet's own setGravity passes over sleeping bodies, so the new value is given to each
  // affected body here and the body is woken to respond to it.
  for (auto& [id, b] : state_->bodies)
    if (b.settings.useGravity && !b.settings.isKinematic) {
      b.rigid->setGravity(toBt(gravity));
      b.rigid->activate(true);
    }
}

Vec3 PhysicsWorld::gravity() const { return state_->gravity; }

// --- Colliders

ColliderId PhysicsWorld::createStaticCollider(const ColliderDesc& desc, const Pose& ownerPose) {
  ColliderRecord& c = newCollider(*state_, desc, OwnerKind::Static, 0);
  // A static collider's transform is worked out from this pose, so it has to be stored before
  // placement.
  c.staticPose = ownerPose;
  state_->placeCollider(c);
  return c.id;
}

// An unknown body returns None before a shape is built or an id used.
ColliderId PhysicsWorld::attachCollider(BodyId bodyId, const ColliderDesc& desc) {
  BodyRecord* b = state_->body(bodyId);
  if (!b) return ColliderId::None;
  ColliderRecord& c = newCollider(*state_, desc, OwnerKind::Body, std::uint32_t(bodyId));
  b->colliders.push_back(c.id);
  state_->placeCollider(c);
  return c.id;
}

ColliderId PhysicsWorld::attachCollider(ControllerId controllerId, const ColliderDesc& desc) {
  ControllerRecord* r = state_->controller(controllerId);
  if (!r) return ColliderId::None;
  ColliderRecord& c = newCollider(*state_, desc, OwnerKind::Controller, std::uint32_t(controllerId));
  // Attachments are listed apart from the capsule, which the controller keeps in its own field;
  // code that moves or removes a controller has to handle both.
  r->attachments.push_back(c.id);
  state_->placeCollider(c);
  return c.id;
}

// Detaches the collider from its owner before destroying it. If its shape is part of the body's
// compound, the body is rebuilt without it first; otherwise the compound would be left pointing at
// a freed shape.
void PhysicsWorld::removeCollider(ColliderId id) {
  ColliderRecord* c = state_->collider(id);
  if (!c || c->isControllerCapsule) return;  // a controller's capsule goes with its controller
  if (c->ownerKind == OwnerKind::Body) {
    // The owner is dereferenced unchecked because removeBody and removeController erase their
    // colliders before their own record.
    BodyRecord& b = *state_->body(BodyId(c->owner));
    std::erase(b.colliders, id);
    bool inCompound = std::find(b.compoundChildren.begin(), b.compoundChildren.end(), id) != b.compoundChildren.end();
    if (inCompound) state_->rebuildBody(b);
  } else if (c->ownerKind == OwnerKind::Controller) {
    std::erase(state_->controller(ControllerId(c->owner))->attachments, id);
  }
  eraseCollider(*state_, *c);
}

// Setting the current value again returns early, so ongoing contacts aren't disturbed. Disabling
// ends the contacts while the record still says enabled; enabling has none to end.
void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  ColliderRecord* c = state_->collider(id);
  if (!c || c->desc.enabled == enabled) return;
  if (!enabled) state_->contacts.drop(id, ExitCause::Disabled);
  c->desc.enabled = enabled;
  state_->placeCollider(*c);
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
  ColliderRecord* c = state_->collider(id);
  if (!c || c->desc.isTrigger == isTrigger) return;
  // Contacts end in both directions of the change, since a touch can't carry on as a trigger
  // overlap or the other way round.
  state_->contacts.drop(id, ExitCause::Changed);
  c->desc.isTrigger = isTrigger;
  state_->placeCollider(*c);
}

void PhysicsWorld::setWalkable(ColliderId id, bool walkable) {
  // Nothing is placed again: the navigation export reads the flag from the record at its next
  // call.
  if (ColliderRecord* c = state_->collider(id)) c->desc.walkable = walkable;
}

// A collider outside the world only stores the pose, ready for when it is placed again. Otherwise
// bodies are woken twice: near the old position, where something may have been resting on it, and
// near the new one, where it may now press into something.
void PhysicsWorld::setStaticPose(ColliderId id, const Pose& ownerPose) {
  ColliderRecord* c = state_->collider(id);
  if (!c || c->ownerKind != OwnerKind::Static) return;
  c->staticPose = ownerPose;
  if (!c->inWorld) return;
  state_->wakeBodiesNear(*c->object);
  c->object->setWorldTransform(state_->colliderTransform(*c));
  state_->world.updateSingleAabb(c->object.get());
  state_->wakeBodiesNear(*c->object);
}

bool PhysicsWorld::contains(ColliderId id) const { return state_->collider(id) != nullptr; }

bool PhysicsWorld::isEnabled(ColliderId id) const {
  const ColliderRecord* c = state_->collider(id);
  return c && c->desc.enabled;
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderRecord* c = state_->collider(id);
  return c && c->desc.isTrigger;
}

std::uint64_t PhysicsWorld::userData(ColliderId id) const {
  const ColliderRecord* c = state_->collider(id);
  return c ? c->desc.userData : 0;
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
  const ColliderRecord* c = state_->collider(id);
  return c ? toPose(state_->colliderTransform(*c)) : Pose{};
}

// Does nothing if either collider is unknown, both are the same or the pair is already in the
// requested state. Starting to ignore ends the pair's current contact; the cached Bullet pairs are
// cleared in both directions, as the old decision would otherwise persist.
void PhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
  ColliderRecord* ca = state_->collider(a);
  ColliderRecord* cb = state_->collider(b);
  if (!ca || !cb || a == b || state_->ignored.contains(a, b) == ignore) return;
  state_->ignored.set(a, b, ignore);
  if (ignore) state_->contacts.dropPair(a, b, ExitCause::Ignored);
  forgetCachedContacts(*state_, *ca);
  forgetCachedContacts(*state_, *cb);
}

bool PhysicsWorld::isIgnoring(ColliderId a, ColliderId b) const { return state_->ignored.contains(a, b); }

// --- Bodies

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  std::uint32_t id = state_->nextBody++;
  BodyRecord& b = state_->bodies[id];
  b.id = BodyId(id);
  b.settings = desc;
  b.settings.mass = std::max(desc.mass, kMinMass);
  // Stands in until rebuildBody runs below, since a rigid body needs some shape when it is
  // constructed; the unit inertia is likewise provisional.
  b.rootShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(desc.isKinematic ? 0.0f : b.settings.mass, nullptr,
                                                b.rootShape.get(), btVector3(1, 1, 1));
  b.rigid = std::make_unique<btRigidBody>(info);
  b.rigid->setUserIndex(int(ObjectKind::Body));
  // Bullet keeps this pointer, so the body record must not change address while the rigid body
  // exists.
  b.rigid->setUserPointer(&b);
  btTransform t = state_->bodyTransformFor(b, desc.pose);
  b.rigid->setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
  // leaving this one at its default would produce a false speed in the first step.
  b.rigid->setInterpolationWorldTransform(t);
  state_->rebuildBody(b);
  state_->addBodyToWorld(b);
  return b.id;
}

void PhysicsWorld::removeBody(BodyId id) {
  BodyRecord* b = state_->body(id);
  if (!b) return;
  // The rigid body leaves the world before its colliders' shapes are destroyed. The loop below is
  // sound because eraseCollider doesn't touch the list being walked.
  state_->removeBodyFromWorld(*b);
  for (ColliderId cid : b->colliders)
    if (ColliderRecord* c = state_->collider(cid)) eraseCollider(*state_, *c);
  state_->bodies.erase(std::uint32_t(id));
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
  const BodyRecord* b = state_->body(id);
  return b ? state_->bodyPose(*b) : Pose{};
}

void PhysicsWorld::teleportBody(BodyId id, const Pose& pose) {
  BodyRecord* b = state_->body(id);
  if (!b) return;
  // Pending targets are dropped, or the next step would pull the body away from where it was just
  // put.
  b->targetPosition.reset();
  b->targetRotation.reset();
  state_->setBodyPose(*b, pose);
  b->rigid->activate(true);
}

// Only records the target; prepareBody applies it at the next step, so of several calls between
// two steps the last one wins.
void PhysicsWorld::movePosition(BodyId id, Vec3 position) {
  if (BodyRecord* b = state_->body(id)) {
    b->targetPosition = position;
    b->rigid->activate(true);
  }
}

void PhysicsWorld::moveRotation(BodyId id, Quat rotation) {
  if (BodyRecord* b = state_->body(id)) {
    b->targetRotation = glm::normalize(rotation);
    b->rigid->activate(true);
  }
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
  const BodyRecord* b = state_->body(id);
  return b ? toGlm(b->rigid->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 velocity) {
  BodyRecord* b = state_->body(id);
  if (!b || b->settings.isKinematic) return;
  b->rigid->setLinearVelocity(toBt(velocity));
  b->rigid->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* b = state_->body(id);
  return b ? toGlm(b->rigid->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 angularVelocity) {
  BodyRecord* b = state_->body(id);
  if (!b || b->settings.isKinematic) return;
  // Bullet doesn't apply the angular factor when a velocity is set directly. Multiplying by it
  // here keeps a body with frozen rotation at zero.
  b->rigid->setAngularVelocity(toBt(angularVelocity) * b->rigid->getAngularFactor());
  b->rigid->activate(true);
}

// Force and Acceleration build up in Bullet and act during the next step, while Impulse and
// VelocityChange alter the velocity at once. Acceleration and VelocityChange cancel out the mass:
// an acceleration of 3 on a mass of 2 is applied as a force of 6, whereas an impulse of 6 on that
// mass adds a speed of 3.
void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
  BodyRecord* b = state_->body(id);
  if (!b || b->settings.isKinematic) return;
  btRigidBody& rigid = *b->rigid;
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(toBt(force * b->settings.mass)); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + toBt(force)); break;
  }
  rigid.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode) {
  BodyRecord* b = state_->body(id);
  if (!b || b->settings.isKinematic) return;
  btRigidBody& rigid = *b->rigid;
  switch (mode) {
    case ForceMode::Force: rigid.applyTorque(toBt(torque)); break;
    // Inertia differs by axis, so a single mass factor, as in addForce, isn't enough here.
    case ForceMode::Acceleration: rigid.applyTorque(toBt(torqueFor(rigid, torque))); break;
    case ForceMode::Impulse: rigid.applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange:
      rigid.setAngularVelocity(rigid.getAngularVelocity() + toBt(torque) * rigid.getAngularFactor());
      break;
  }
  rigid.activate(true);
}

void PhysicsWorld::setKinematic(BodyId id, bool isKinematic) {
  BodyRecord* b = state_->body(id);
  if (!b || b->settings.isKinematic == isKinematic) return;
  // The new setting goes into the record before the rebuild. Targets and velocities are cleared so
  // that the body starts its new mode at rest.
  b->settings.isKinematic = isKinematic;
  b->targetPosition.reset();
  b->targetRotation.reset();
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  state_->rebuildBody(*b);
}

void PhysicsWorld::setMass(BodyId id, float mass) {
  BodyRecord* b = state_->body(id);
  if (!b) return;
  b->settings.mass = std::max(mass, kMinMass);
  state_->rebuildBody(*b);
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
  BodyRecord* b = state_->body(id);
  if (!b || b->settings.useGravity == useGravity) return;
  b->settings.useGravity = useGravity;
  // The flag stops Bullet from handing the world's gravity to this body when that changes or when
  // the body is added again. It doesn't undo gravity already assigned, hence the explicit
  // setGravity below.
  int flags = b->rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  b->rigid->setFlags(useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
  b->rigid->setGravity(useGravity && !b->settings.isKinematic ? toBt(state_->gravity) : btVector3(0, 0, 0));
  b->rigid->activate(true);
}

void PhysicsWorld::setDrag(BodyId id, float linearDrag, float angularDrag) {
  if (BodyRecord* b = state_->body(id)) {
    // Drag lives only in the record and is applied by finishBody; negative values become zero, as
    // they would speed the body up.
    b->settings.linearDrag = std::max(linearDrag, 0.0f);
    b->settings.angularDrag = std::max(angularDrag, 0.0f);
  }
}

void PhysicsWorld::setFreezeRotation(BodyId id, bool freeze) {
  BodyRecord* b = state_->body(id);
  if (!b) return;
  b->settings.freezeRotation = freeze;
  // A zero factor blocks later torques but leaves existing spin alone, so that is cleared
  // separately.
  b->rigid->setAngularFactor(freeze ? 0.0f : 1.0f);
  if (freeze) b->rigid->setAngularVelocity(btVector3(0, 0, 0));
}

BodyDesc PhysicsWorld::bodySettings(BodyId id) const {
  const BodyRecord* b = state_->body(id);
  if (!b) return {};
  BodyDesc desc = b->settings;
  // The stored settings still hold the pose given at creation, so the current one replaces it.
  desc.pose = state_->bodyPose(*b);
  return desc;
}

// --- Character controllers

ControllerId PhysicsWorld::createController(Vec3 position, const ControllerSettings& settings,
                                            std::uint64_t userData) {
  ControllerSettings clean = sanitized(settings);
  // The capsule first, so that a bad size throws before the controller exists.
  std::uint32_t id = state_->nextController;
  ColliderRecord& c = newCollider(*state_, capsuleDesc(clean, userData), OwnerKind::Controller, id);
  c.isControllerCapsule = true;
  // The counter advances only after newCollider has succeeded, so a throw doesn't use up a
  // controller id.
  ++state_->nextController;
  ControllerRecord& r = state_->controllers[id];
  r.id = ControllerId(id);
  r.settings = clean;
  r.capsule = c.id;
  // Both positions start equal, so a controller that hasn't moved reports no velocity after its
  // first step.
  r.position = r.positionAtLastStep = position;
  state_->placeCollider(c);
  return r.id;
}

void PhysicsWorld::removeController(ControllerId id) {
  ControllerRecord* r = state_->controller(id);
  if (!r) return;
  // The capsule isn't in the attachments list and is erased separately below.
  for (ColliderId cid : r->attachments)
    if (ColliderRecord* c = state_->collider(cid)) eraseCollider(*state_, *c);
  if (ColliderRecord* c = state_->collider(r->capsule)) eraseCollider(*state_, *c);
  state_->controllers.erase(std::uint32_t(id));
}

CollisionFlags PhysicsWorld::move(ControllerId id, Vec3 displacement) {
  ControllerRecord* r = state_->controller(id);
  if (!r) return CollisionFlags::None;
  ColliderRecord& capsule = *state_->collider(r->capsule);
  // A disabled capsule doesn't move at all, and the flags of the last real move are kept.
  if (!capsule.desc.enabled) return CollisionFlags::None;
  ControllerFilter filter(*state_, capsule);
  MoverSettings settings{r->settings.stepHeight, r->settings.slopeLimit, r->settings.skinWidth};
  CharacterMover mover(state_->world, *capsule.object, filter, settings);
  // The mover works with the capsule's centre, while the record stores the controller's position.
  // With a position height of 0 and a centre offset of 1 the sweep starts at 1; if it ends at 1.3,
  // the position becomes 0.3.
  CharacterMover::Result result = mover.move(r->position + r->settings.center, displacement);
  r->position = result.center - r->settings.center;
  r->lastFlags = result.flags;
  // Capsule and attachments follow at once, so that queries made before the next step find them at
  // the new position.
  state_->syncAttachments({r->capsule});
  state_->syncAttachments(r->attachments);
  return result.flags;
}

// Reports what the last move found and makes no new test, so the answer doesn't change until move
// is called again.
bool PhysicsWorld::isGrounded(ControllerId id) const {
  return hasFlag(lastMoveFlags(id), CollisionFlags::Below);
}

CollisionFlags PhysicsWorld::lastMoveFlags(ControllerId id) const {
  const ControllerRecord* r = state_->controller(id);
  return r ? r->lastFlags : CollisionFlags::None;
}

Vec3 PhysicsWorld::controllerPosition(ControllerId id) const {
  const ControllerRecord* r = state_->controller(id);
  return r ? r->position : Vec3(0.0f);
}

void PhysicsWorld::teleportController(ControllerId id, Vec3 position) {
  ControllerRecord* r = state_->controller(id);
  if (!r) return;
  // Resetting both positions keeps the jump out of the velocity measured in the next step.
  r->position = r->positionAtLastStep = position;
  state_->syncAttachments({r->capsule});
  state_->syncAttachments(r->attachments);
}

void PhysicsWorld::setControllerRotation(ControllerId id, Quat rotation) {
  ControllerRecord* r = state_->controller(id);
  if (!r) return;
  r->rotation = glm::normalize(rotation);
  // Only the attachments turn with the controller; the capsule isn't updated.
  state_->syncAttachments(r->attachments);
}

Vec3 PhysicsWorld::controllerVelocity(ControllerId id) const {
  const ControllerRecord* r = state_->controller(id);
  return r ? r->velocity : Vec3(0.0f);
}

ColliderId PhysicsWorld::controllerCollider(ControllerId id) const {
  const ControllerRecord* r = state_->controller(id);
  return r ? r->capsule : ColliderId::None;
}

void PhysicsWorld::setControllerSettings(ControllerId id, const ControllerSettings& settings) {
  ControllerRecord* r = state_->controller(id);
  if (!r) return;
  ControllerSettings clean = sanitized(settings);
  ColliderRecord& c = *state_->collider(r->capsule);
  ColliderDesc desc = capsuleDesc(clean, c.desc.userData);
  desc.enabled = c.desc.enabled;
  // Built before anything is altered, so a shape that throws leaves the controller as it was.
  // After that the capsule is out of the world while its shape is swapped, and it keeps its id, so
  // ignored pairs stay in force.
  BuiltShape built = buildShape(desc.shape);
  state_->unplaceCollider(c);
  r->settings = clean;
  c.desc = desc;
  c.shape = std::move(built.shape);
  c.shape->setUserPointer(&c);
  if (c.object) c.object->setCollisionShape(c.shape.get());
  state_->placeCollider(c);
}

ControllerSettings PhysicsWorld::controllerSettings(ControllerId id) const {
  const ControllerRecord* r = state_->controller(id);
  return r ? r->settings : ControllerSettings{};
}

// --- Stepping

namespace {

// Applies targets left by movePosition and moveRotation; a target that wasn't set keeps the body's
// current value. The velocities are then saved before the solver can change them.
void prepareBody(WorldState& s, BodyRecord& b) {
  if (b.targetPosition || b.targetRotation) {
    Pose pose = s.bodyPose(b);
    pose.position = b.targetPosition.value_or(pose.position);
    pose.rotation = b.targetRotation.value_or(pose.rotation);
    if (b.settings.isKinematic)
      b.rigid->setWorldTransform(s.bodyTransformFor(b, pose));  // Bullet derives its velocity
    else
      s.setBodyPose(b, pose);
    b.targetPosition.reset();
    b.targetRotation.reset();
  }
  b.stepStartVelocity = toGlm(b.rigid->getLinearVelocity());
  b.stepStartAngularVelocity = toGlm(b.rigid->getAngularVelocity());
}

void finishBody(WorldState& s, BodyRecord& b, float dt) {
  if (b.settings.isKinematic) {
    // A kinematic body's velocity is derived during the step, so the values saved in prepareBody
    // are replaced with the ones it really moved at.
    b.stepStartVelocity = toGlm(b.rigid->getLinearVelocity());
    b.stepStartAngularVelocity = toGlm(b.rigid->getAngularVelocity());
  } else if (b.rigid->isActive()) {
    // Dividing can slow a body but never reverse it, however large the drag. With a drag of 2 and
    // a step of 0.02, a speed of 5.2 becomes 5.2 / 1.04 = 5.
    b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() / (1.0f + b.settings.linearDrag * dt));
    b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() / (1.0f + b.settings.angularDrag * dt));
  }
  // Differing counts mean that some colliders aren't in the compound and don't move with the rigid
  // body by themselves, so they are brought along here.
  if (b.colliders.size() != b.compoundChildren.size()) s.syncAttachments(b.colliders);
}

}  // namespace

void PhysicsWorld::step(float dt) {
  // Written as a negation so that NaN is rejected along with zero and negative steps; it also
  // protects the division by dt below.
  if (!(dt > 0.0f)) return;
  WorldState& s = *state_;
  s.contacts.beginStep();
  for (auto& [id, b] : s.bodies) prepareBody(s, b);
  // With zero substeps allowed, Bullet advances once by exactly dt and doesn't split or accumulate
  // time.
  s.world.stepSimulation(dt, 0, dt);
  for (auto& [id, b] : s.bodies) finishBody(s, b, dt);
  for (auto& [id, r] : s.controllers) {
    // Velocity comes from the net distance covered since the last step, so several moves in
    // between add up and moves blocked by a wall count for nothing.
    r.velocity = (r.position - r.positionAtLastStep) / dt;
    r.positionAtLastStep = r.position;
  }
  // Bodies' bounds are refreshed before they move in a step; triggers need them where they ended.
  s.world.updateAabbs();
  s.contacts.finishTriggers(scanTriggerOverlaps(s));
  s.contacts.finishCollisions(scanTouches(s));
}

// The span doesn't own the events, so read or copy them before changing or stepping the world
// again.
std::span<const TriggerEvent> PhysicsWorld::triggerEvents() const { return state_->contacts.triggerEvents(); }
std::span<const CollisionEvent> PhysicsWorld::collisionEvents() const { return state_->contacts.collisionEvents(); }

// --- Queries

namespace {

// Scales the direction to unit length, so only the distance sets the reach: direction (0, 0, 2)
// with distance 5 ends 5 units away. A direction near zero or a distance that isn't positive gives
// no segment, and the callers then report no hit.
std::optional<std::pair<Vec3, Vec3>> raySegment(Vec3 origin, Vec3 direction, float maxDistance) {
  float length = glm::length(direction);
  float distance = std::min(maxDistance, kMaxRayLength);
  if (!(length > 1e-8f) || !(distance > 0.0f)) return std::nullopt;
  return std::pair{origin, origin + direction / length * distance};
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            QueryOptions options) const {
  auto segment = raySegment(origin, direction, maxDistance);
  if (!segment) return std::nullopt;
  return WorldQueries(*state_).nearest(segment->first, segment->second, options);
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                             QueryOptions options) const {
  auto segment = raySegment(origin, direction, maxDistance);
  if (!segment) return {};
  return WorldQueries(*state_).all(segment->first, segment->second, options);
}

std::optional<RayHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, QueryOptions options) const {
  // Both ends are given, so the cap on ray length isn't applied. Points that nearly coincide hit
  // nothing, which isLineClear reports as clear.
  if (!(glm::length(to - from) > 1e-8f)) return std::nullopt;
  return WorldQueries(*state_).nearest(from, to, options);
}

bool PhysicsWorld::isLineClear(Vec3 from, Vec3 to) const { return !linecast(from, to).has_value(); }

std::vector<ColliderId> PhysicsWorld::overlapSphere(Vec3 center, float radius, QueryOptions options) const {
  return WorldQueries(*state_).overlapSphere(center, radius, options);
}

// --- Navigation input

NavGeometry PhysicsWorld::navigationGeometry() const {
  NavGeometry geometry;
  for (const auto& [id, c] : state_->colliders) {
    // Only enabled, solid static colliders shape the navigation mesh; bodies and controllers are
    // left out because they can move after it is built.
    if (c.ownerKind != OwnerKind::Static || !c.desc.enabled || c.desc.isTrigger) continue;
    btTransform world = state_->colliderTransform(c);
    if (c.desc.walkable) {
      appendTriangles(c.desc.shape, world, geometry.walkable);
    } else {
      appendTriangles(c.desc.shape, world, geometry.obstacles);
      // Triangles describe only an obstacle's surface. A blocker adds its footprint and height
      // range, with which the tile builder clears floor inside the obstacle; shapes that yield
      // none contribute triangles alone.
      if (auto blocker = blockerFor(c.desc.shape, world)) geometry.blockers.push_back(std::move(*blocker));
    }
  }
  return geometry;
}

}  // namespace engine::physics
