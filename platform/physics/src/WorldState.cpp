/*
 * Keeps the Bullet world in step with the records of colliders, bodies and controllers. Static
 * colliders, controller colliders and body triggers get a collision object of their own, while a
 * body's solid colliders become children of one compound shape. Changes to a collider go through
 * its placement, which rebuilds the body when the set of solids differs. Bullet places a body at
 * its centre of mass and the records use the body's own origin, so two functions convert between
 * them. User pointers lead from Bullet objects back to records, whose addresses must therefore
 * stay fixed.
 */
#include "WorldState.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

#include "BulletConvert.h"
#include "ShapeFactory.h"

namespace engine::physics::detail {

namespace {

// Bullet multiplies the friction of two touching objects by default, so 0.6 against 0.6 acts as
// 0.36.
constexpr float kFriction = 0.6f;
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

// The trigger test comes first, so a trigger lands in the trigger group whoever owns it.
int ownObjectGroup(const ColliderRecord& c) {
  if (c.desc.isTrigger) return group::kTrigger;
  switch (c.ownerKind) {
    case OwnerKind::Static: return group::kStatic;
    case OwnerKind::Controller: return c.isControllerCapsule ? group::kController : group::kKinematic;
    case OwnerKind::Body: return group::kDynamic;  // not reached: body solids live in the compound
  }
  return group::kStatic;
}

int ownObjectFlags(const ColliderRecord& c) {
  int flags = c.ownerKind == OwnerKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                               : btCollisionObject::CF_KINEMATIC_OBJECT;
  // Contacts are still found and reported, but they push nothing.
  if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  return flags;
}

// Wakes the dynamic bodies whose bounds the search meets. Returning true carries the search on to
// the next one.
struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object->getInternalType() == btCollisionObject::CO_RIGID_BODY && !object->isStaticOrKinematicObject())
      object->activate(true);
    return true;
  }
};

}  // namespace

btTransform ColliderRecord::localTransform() const {
  return detail::localTransform(desc.center, desc.orientation);
}

WorldState::WorldState(Vec3 g) : gravity(g) {
  installIgnoreHook();
  world.setGravity(toBt(g));
  // Static objects do not move unless told to; their bounds are refreshed then.
  world.setForceUpdateAllAabbs(false);
}

// The record maps are declared after the world and so are destroyed before it. Objects still
// registered then would leave the world with dangling pointers.
WorldState::~WorldState() {
  for (auto& [id, b] : bodies)
    if (b.inWorld) world.removeRigidBody(b.rigid.get());
  for (auto& [id, c] : colliders)
    if (c.inWorld) world.removeCollisionObject(c.object.get());
}

// Returns null for an unknown id. The map does not move its elements, so the pointer holds until
// the record is erased.
ColliderRecord* WorldState::collider(ColliderId id) {
  auto it = colliders.find(std::uint32_t(id));
  return it == colliders.end() ? nullptr : &it->second;
}
const ColliderRecord* WorldState::collider(ColliderId id) const {
  auto it = colliders.find(std::uint32_t(id));
  return it == colliders.end() ? nullptr : &it->second;
}
BodyRecord* WorldState::body(BodyId id) {
  auto it = bodies.find(std::uint32_t(id));
  return it == bodies.end() ? nullptr : &it->second;
}
const BodyRecord* WorldState::body(BodyId id) const {
  auto it = bodies.find(std::uint32_t(id));
  return it == bodies.end() ? nullptr : &it->second;
}
ControllerRecord* WorldState::controller(ControllerId id) {
  auto it = controllers.find(std::uint32_t(id));
  return it == controllers.end() ? nullptr : &it->second;
}
const ControllerRecord* WorldState::controller(ControllerId id) const {
  auto it = controllers.find(std::uint32_t(id));
  return it == controllers.end() ? nullptr : &it->second;
}

// With children {7, 9}, index 1 gives collider 9 and index -1 gives null; with {7} alone, -1 still
// gives 7. An object whose user index matches neither kind, such as a query probe, gives null.
const ColliderRecord* WorldState::colliderOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  if (ObjectKind(object->getUserIndex()) == ObjectKind::Collider)
    return static_cast<const ColliderRecord*>(object->getUserPointer());
  if (ObjectKind(object->getUserIndex()) != ObjectKind::Body) return nullptr;
  const auto& children = static_cast<const BodyRecord*>(object->getUserPointer())->compoundChildren;
  if (childIndex >= 0 && std::size_t(childIndex) < children.size()) return collider(children[childIndex]);
  return children.size() == 1 ? collider(children.front()) : nullptr;
}

// The owner is dereferenced without a check, so a body or controller must still be in its map
// while its colliders are asked for a pose.
Pose WorldState::ownerPose(const ColliderRecord& c) const {
  switch (c.ownerKind) {
    case OwnerKind::Static: return c.staticPose;
    case OwnerKind::Body: return bodyPose(*body(BodyId(c.owner)));
    case OwnerKind::Controller: {
      const ControllerRecord& r = *controller(ControllerId(c.owner));
      return {r.position, r.rotation};
    }
  }
  return {};
}

btTransform WorldState::colliderTransform(const ColliderRecord& c) const {
  // The controller's rotation is left out for the capsule, so its centre offset does not turn
  // either.
  if (c.isControllerCapsule)
    return btTransform(btQuaternion::getIdentity(), toBt(ownerPose(c).position + c.desc.center));
  return toBt(ownerPose(c)) * c.localTransform();
}

// Takes the rotated centre of mass off again: with a centre of mass at (0, 1, 0) and no rotation,
// Bullet's y of 6 is a body at y = 5. bodyTransformFor is the inverse.
Pose WorldState::bodyPose(const BodyRecord& b) const {
  const btTransform& t = b.rigid->getWorldTransform();
  Quat rotation = toGlm(t.getRotation());
  return {toGlm(t.getOrigin()) - rotation * b.centerOfMass, rotation};
}

btTransform WorldState::bodyTransformFor(const BodyRecord& b, const Pose& pose) const {
  return btTransform(toBt(pose.rotation), toBt(pose.position + pose.rotation * b.centerOfMass));
}

void WorldState::setBodyPose(BodyRecord& b, const Pose& pose) {
  btTransform t = bodyTransformFor(b, pose);
  b.rigid->setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms,
  // so both are set to keep a jump from looking like motion.
  b.rigid->setInterpolationWorldTransform(t);
  // The world does not refresh the bounds of sleeping objects by itself, so without this a
  // sleeping body would still be found at its old place.
  if (b.inWorld) world.updateSingleAabb(b.rigid.get());
  syncAttachments(b.colliders);
}

// Can be called again after a flag changes. The object is taken out first because Bullet fixes its
// group and mask when it is added.
void WorldState::placeCollider(ColliderRecord& c) {
  if (c.inWorld) {
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }
  if (c.ownerKind == OwnerKind::Body) {
    BodyRecord& b = *body(BodyId(c.owner));
    bool inCompound = std::find(b.compoundChildren.begin(), b.compoundChildren.end(), c.id) !=
                      b.compoundChildren.end();
    // Rebuilds just when membership of the compound is wrong, for example when a solid becomes a
    // trigger. A new offset or size does not show here and needs rebuildBody itself.
    if (inCompound != (c.isBodySolid() && c.desc.enabled)) rebuildBody(b);
  }
  if (c.isBodySolid() || !c.desc.enabled) return;
  // Made once and then reused, and this is where it receives its shape. The user pointer relies on
  // the record staying at this address.
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(int(ObjectKind::Collider));
    c.object->setUserPointer(&c);
    c.object->setCollisionShape(c.shape.get());
    c.object->setFriction(kFriction);
  }
  c.object->setCollisionFlags(ownObjectFlags(c));
  // Set before adding, because the world computes the object's first bounds from this transform.
  c.object->setWorldTransform(colliderTransform(c));
  int g = ownObjectGroup(c);
  world.addCollisionObject(c.object.get(), g, group::maskFor(g));
  // Static solids sleep like Bullet's own static bodies: pairs of two sleepers are skipped.
  c.object->forceActivationState(g == group::kStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  c.inWorld = true;
  if (g == group::kStatic) wakeBodiesNear(*c.object);
}

// Once placed, a body's solid collider has inWorld false, so this does nothing for it; it leaves
// the compound through rebuildBody.
void WorldState::unplaceCollider(ColliderRecord& c) {
  if (c.inWorld) {
    if (c.ownerKind == OwnerKind::Static) wakeBodiesNear(*c.object);
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }
}

void WorldState::rebuildBody(BodyRecord& b) {
  // Read before the centre of mass changes, since the conversion uses the old value.
  Pose pose = bodyPose(b);
  std::vector<MassPart> parts;
  std::vector<ColliderId> children;
  for (ColliderId id : b.colliders) {
    const ColliderRecord* c = collider(id);
    if (!c || !c->desc.enabled || c->desc.isTrigger) continue;
    parts.push_back({c->shape.get(), &c->desc.shape, c->localTransform()});
    children.push_back(id);
  }
  MassProperties mass = massProperties(parts, b.settings.mass);

  std::unique_ptr<btCollisionShape> root;
  if (parts.empty()) {
    // A rigid body needs some shape, even when no solid collider is enabled.
    root = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, int(parts.size()));
    for (const auto& part : parts) {
      btTransform child = part.local;
      // Bullet takes the compound's origin as the centre of mass, so the children shift the other
      // way. A single box centred 1 above the body's origin ends up at the compound's origin.
      child.setOrigin(child.getOrigin() - toBt(mass.centerOfMass));
      compound->addChildShape(child, const_cast<btCollisionShape*>(part.shape));
    }
    root = std::move(compound);
  }

  bool wasInWorld = b.inWorld;
  // The body leaves the world while its shape and mass change; adding it again gives it fresh
  // bounds, contacts and group.
  if (wasInWorld) removeBodyFromWorld(b);
  // The new shape is set before the old one is freed on the next line, so the body does not point
  // at a deleted shape.
  b.rigid->setCollisionShape(root.get());
  b.rootShape = std::move(root);
  b.compoundChildren = std::move(children);
  b.centerOfMass = mass.centerOfMass;
  if (b.settings.isKinematic)
    b.rigid->setMassProps(0.0f, btVector3(0, 0, 0));
  else
    b.rigid->setMassProps(b.settings.mass, toBt(mass.inertia));
  b.rigid->updateInertiaTensor();
  // The same pose needs a new Bullet transform once the centre of mass has moved: from 0 to 1
  // above the origin, a body at y = 5 goes from 5 to 6.
  btTransform t = bodyTransformFor(b, pose);
  b.rigid->setWorldTransform(t);
  b.rigid->setInterpolationWorldTransform(t);
  if (wasInWorld) addBodyToWorld(b);
}

void WorldState::addBodyToWorld(BodyRecord& b) {
  btRigidBody& rigid = *b.rigid;
  const BodyDesc& s = b.settings;
  // Replaces the static flag that a mass of zero leaves behind. It must precede addRigidBody,
  // which puts static bodies to sleep and leaves them out of its list of moving ones.
  rigid.setCollisionFlags(s.isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
  // Without solid colliders the body still moves, but group 0 matches no mask.
  int g = b.compoundChildren.empty() ? 0 : (s.isKinematic ? group::kKinematic : group::kDynamic);
  world.addRigidBody(&rigid, g, group::maskFor(g));
  // Gravity after adding: the world hands its own gravity to every body it adds.
  int flags = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  // The flag keeps a later change of the world's gravity from reaching a body that has it switched
  // off.
  rigid.setFlags(s.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(s.useGravity && !s.isKinematic ? toBt(gravity) : btVector3(0, 0, 0));
  rigid.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
  rigid.setDamping(0.0f, 0.0f);  // drag is applied per step with the engine's formula
  rigid.setSleepingThresholds(kSleepLinear, kSleepAngular);
  rigid.setFriction(kFriction);
  if (s.isKinematic) {
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, because an ordinary state change does not undo DISABLE_DEACTIVATION, which a body
    // that was kinematic before still carries. The activate call then resets its sleep timer.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.activate(true);
  }
  b.inWorld = true;
}

void WorldState::removeBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
}

// Call after the owner has moved, as the new transforms are computed from its pose. A body's solid
// colliders are skipped, since they move with the compound.
void WorldState::syncAttachments(const std::vector<ColliderId>& attached) {
  for (ColliderId id : attached) {
    ColliderRecord* c = collider(id);
    if (!c || !c->inWorld) continue;
    c->object->setWorldTransform(colliderTransform(*c));
    world.updateSingleAabb(c->object.get());
  }
}

void WorldState::wakeBodiesNear(const btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Bodies resting on a surface may just miss its bounds, so the search reaches 0.1 further on
  // each side: a top at y = 1 finds bodies down to 1.1.
  btVector3 slack(0.1f, 0.1f, 0.1f);
  WakeCallback wake;
  broadphase.aabbTest(lo - slack, hi + slack, wake);
}

}  // namespace engine::physics::detail
