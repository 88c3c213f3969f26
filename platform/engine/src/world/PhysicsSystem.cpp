/*
 * Connects the scene's colliders, bodies and character controllers to the physics world. Each step
 * pushes what game code changed into the world, advances it, writes body poses back to their
 * objects and then delivers contact callbacks. Components are tracked by serial: known_ finds a
 * collider from its first add until it is forgotten, while bound_, bodies_ and controllers_ hold
 * what is in the world. Copies of the last pushed state let the sync methods send only
 * differences. When a body or controller comes or goes, the colliders below it are bound again to
 * their new owner.
 */
#include "engine/world/PhysicsSystem.h"

#include <algorithm>
#include <stdexcept>

#include "ColliderPlacement.h"
#include "ContactDelivery.h"
#include "MeshLibrary.h"
#include "engine/scene/EngineServices.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Collider.h"
#include "engine/world/NavigationSystem.h"
#include "engine/world/Rigidbody.h"

namespace engine {

using Owner = ColliderBinding::Owner;

namespace {

// Enabled, on an active object, not on its way out, and enabled once already (a component whose
// enable callback has not come yet enters the world then).
bool belongsInWorld(const Collider& c, std::uint64_t serial) {
  return serial != 0 && c.life()->alive && c.isActiveAndEnabled() && !c.isDestroyPending() &&
         !c.gameObject().isDestroyPending();
}

// A character controller is itself a collider, and its binding names itself as controller. The
// world makes and removes that capsule together with the controller, so the code for ordinary
// colliders has to leave it alone. Other colliders attached to a controller do not match.
bool isOwnCapsule(const Collider& c) {
  return c.binding().owner == Owner::Controller && static_cast<const Collider*>(c.binding().controller) == &c;
}

std::string where(const Component& c) { return c.type().name + " on '" + c.gameObject().name() + "'"; }

bool sameSettings(const physics::ControllerSettings& a, const physics::ControllerSettings& b) {
  return a.radius == b.radius && a.height == b.height && a.center == b.center && a.stepHeight == b.stepHeight &&
         a.slopeLimit == b.slopeLimit && a.skinWidth == b.skinWidth;
}

physics::BodyDesc bodyDescOf(const Rigidbody& body) {
  physics::BodyDesc d;
  d.pose = poseOf(body.transform());
  d.mass = body.mass;
  d.isKinematic = body.isKinematic;
  d.useGravity = body.useGravity;
  d.linearDrag = body.drag;
  d.angularDrag = body.angularDrag;
  d.freezeRotation = body.freezeRotation;
  return d;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), meshes_(std::make_unique<MeshLibrary>(engine.contentDir())) {
  engine_.setPhysicsStep([this](double dt) { step(dt); });
  // Every engine with physics builds its navigation mesh when a scene has loaded.
  EngineServices::of<NavigationSystem>(engine_);
}

// The step callback captures `this`, so it must not stay with the engine.
PhysicsSystem::~PhysicsSystem() { engine_.setPhysicsStep({}); }

PhysicsSystem& PhysicsSystem::of(Engine& engine) { return EngineServices::of<PhysicsSystem>(engine); }
PhysicsSystem* PhysicsSystem::find(const Engine& engine) { return EngineServices::find<PhysicsSystem>(engine); }

// ---- stepping -------------------------------------------------------------------------------

void PhysicsSystem::step(double dt) {
  // The order matters: changes by game code go in before the world moves, and objects are placed
  // before events go out, so callbacks see them where the step left them.
  syncTransforms();
  world_.step(static_cast<float>(dt));
  placeBodyObjects();
  deliverEvents();
}

void PhysicsSystem::syncTransforms() {
  for (auto& [serial, body] : bodies_) syncBody(*body);
  for (auto& [serial, controller] : controllers_) syncController(*controller);
  // A copy: a collider whose shape changed is put back under the same serial.
  std::vector<Collider*> colliders;
  colliders.reserve(bound_.size());
  // A controller's own capsule is left out because syncController() has already dealt with it.
  for (auto& [serial, c] : bound_)
    if (!isOwnCapsule(*c)) colliders.push_back(c);
  for (Collider* c : colliders) syncCollider(*c);
}

void PhysicsSystem::placeBodyObjects() {
  for (auto& [serial, body] : bodies_) {
    const physics::Pose pose = world_.bodyPose(body->id_);
    // Leaving a resting body's transform unwritten keeps its change stamp as it was, so syncBody()
    // and placedAsBefore() can stop early next time.
    if (samePose(pose, body->synced_)) continue;
    Transform& t = body->transform();
    t.setPositionAndRotation(pose.position, pose.rotation);
    body->synced_ = poseOf(t);  // as read back, so that the next push sees no change
  }
}

// ---- contacts -------------------------------------------------------------------------------

void PhysicsSystem::deliverEvents() {
  // Copies: callbacks may add and remove colliders.
  const std::vector<physics::TriggerEvent> triggers(world_.triggerEvents().begin(), world_.triggerEvents().end());
  // Both lists are copied before the first trigger callback runs, since a callback may also reach
  // the world.
  const std::vector<physics::CollisionEvent> collisions(world_.collisionEvents().begin(),
                                                        world_.collisionEvents().end());
  for (const physics::TriggerEvent& e : triggers) deliverTrigger(e);
  for (const physics::CollisionEvent& e : collisions) deliverCollision(e);
}

void PhysicsSystem::deliverTrigger(const physics::TriggerEvent& e) {
  if (!colliderOfSerial(e.triggerUserData) || !colliderOfSerial(e.otherUserData))
    return;  // a side was destroyed: its exits went out then
  // Smaller serial first, so 3 touching 7 and 7 touching 3 are one entry in the set.
  const SerialPair pair = std::minmax(e.triggerUserData, e.otherUserData);
  // A later phase passes only while its Enter is on record. This drops an Exit from the world for
  // a pair that exitAllOverlapsOf() has already ended, so no receiver hears it twice.
  if (e.phase == physics::ContactPhase::Enter)
    overlapping_.insert(pair);
  else if (!overlapping_.contains(pair))
    return;
  else if (e.phase == physics::ContactPhase::Exit)
    overlapping_.erase(pair);
  // The trigger's side first. Looked up again before each side, in case the first side's callbacks
  // tore the scene down (an immediate scene load).
  for (auto [self, other] : {SerialPair{e.triggerUserData, e.otherUserData}, SerialPair{e.otherUserData, e.triggerUserData}}) {
    Collider* a = colliderOfSerial(self);
    Collider* b = colliderOfSerial(other);
    if (a && b) tellTrigger(engine_, receiversFor(*a), e.phase, *b);
  }
}

void PhysicsSystem::deliverCollision(const physics::CollisionEvent& e) {
  // The world measures a against b; each side is told about the other, from its own point of view.
  Collider* a = colliderOfSerial(e.aUserData);
  Collider* b = colliderOfSerial(e.bUserData);
  // Side a gets the normal as measured and the velocity negated, and side b the reverse. The speed
  // is the same for both.
  if (a && b) tellCollision(engine_, receiversFor(*a), Collision{b, e.point, e.normal, -e.relativeVelocity, e.relativeSpeed});
  // Looked up again because the callbacks just made may have removed either collider.
  a = colliderOfSerial(e.aUserData);
  b = colliderOfSerial(e.bUserData);
  if (a && b) tellCollision(engine_, receiversFor(*b), Collision{a, e.point, -e.normal, e.relativeVelocity, e.relativeSpeed});
}

void PhysicsSystem::exitAllOverlapsOf(Collider& c) {
  // Gathered first, because the callbacks below can change overlapping_ while it would be
  // iterated.
  std::vector<SerialPair> ending;
  for (const SerialPair& pair : overlapping_)
    if (pair.first == c.serial_ || pair.second == c.serial_) ending.push_back(pair);
  for (const SerialPair& pair : ending) {
    // Erased before anyone is told, so a late Exit from the world for this pair finds no entry and
    // is dropped.
    overlapping_.erase(pair);
    Collider* partner = colliderOfSerial(pair.first == c.serial_ ? pair.second : pair.first);
    if (!partner) continue;
    tellTrigger(engine_, receiversFor(*partner), physics::ContactPhase::Exit, c);
    tellTrigger(engine_, receiversFor(c), physics::ContactPhase::Exit, *partner);
  }
}

// ---- lookups --------------------------------------------------------------------------------

Collider* PhysicsSystem::colliderOfSerial(std::uint64_t serial) const {
  auto it = known_.find(serial);
  return it == known_.end() ? nullptr : it->second;
}

Collider* PhysicsSystem::colliderOf(physics::ColliderId id) const {
  // An id may have left the world since the caller got it, so it is checked before its user data
  // is read.
  return world_.contains(id) ? colliderOfSerial(world_.userData(id)) : nullptr;
}

Rigidbody* PhysicsSystem::bodyOf(const Collider& collider) const {
  // A controller's capsule does not count as part of a body, even with one above it in the
  // hierarchy.
  if (dynamic_cast<const CharacterController*>(&collider)) return nullptr;
  if (collider.binding_.owner == Owner::Body) return collider.binding_.body;
  return nearestBody(collider);
}

ContactReceivers PhysicsSystem::receiversFor(Collider& c) const {
  if (isOwnCapsule(c)) return receiversOf(c, nullptr);
  // Outside the world the binding is empty, so the owner is worked out from the hierarchy.
  // forgetCollider() relies on this: it unbinds first, and the exits it sends afterwards still
  // find the owner's object.
  const OwnerChoice owner = c.isInWorld() ? OwnerChoice{c.binding_.owner, c.binding_.body, c.binding_.controller}
                                          : chooseOwner(c);
  if (owner.body) return receiversOf(c, &owner.body->gameObject());
  if (owner.controller) return receiversOf(c, &owner.controller->gameObject());
  return receiversOf(c, nullptr);
}

std::uint64_t PhysicsSystem::serialFor(Collider& c) {
  // Zero means no serial yet. The counter only goes up and is shared with bodies, so an old serial
  // is not handed to another component.
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  return c.serial_;
}

// ---- ignored pairs --------------------------------------------------------------------------

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  // Stored by serial, and given serials if need be, so that the choice outlasts the world ids,
  // which change each time a collider is created again.
  const SerialPair pair = std::minmax(serialFor(a), serialFor(b));
  if (ignore)
    ignored_.insert(pair);
  else
    ignored_.erase(pair);
  // With either side outside the world there are no ids to pass on; applyIgnores() makes up for it
  // when that side is created.
  if (a.isInWorld() && b.isInWorld()) world_.ignoreCollision(a.binding_.id, b.binding_.id, ignore);
}

bool PhysicsSystem::isIgnoring(const Collider& a, const Collider& b) const {
  // A collider that was never registered has serial 0, which is in no stored pair, so the answer
  // is false.
  return ignored_.contains(std::minmax(a.serial_, b.serial_));
}

void PhysicsSystem::applyIgnores(const Collider& c) {
  // The collider has just received a new id, which the world does not connect with earlier
  // ignores, so each stored pair is set again for partners that are present.
  for (const SerialPair& pair : ignored_) {
    if (pair.first != c.serial_ && pair.second != c.serial_) continue;
    Collider* partner = colliderOfSerial(pair.first == c.serial_ ? pair.second : pair.first);
    if (partner && partner->isInWorld()) world_.ignoreCollision(c.binding_.id, partner->binding_.id, true);
  }
}

// ---- colliders ------------------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
  known_[serialFor(c)] = &c;
  bindCollider(c);
}

// Only the world shape goes. The serial, the ignored pairs and the recorded overlaps stay, so an
// Exit can still be delivered and a later addCollider() picks up the same identity.
void PhysicsSystem::removeCollider(Collider& c) { unbindCollider(c); }

void PhysicsSystem::forgetCollider(Collider& c) {
  if (c.serial_ == 0) return;
  // A controller takes its capsule and attached colliders with it, which unbindCollider() would
  // not do.
  if (auto* controller = dynamic_cast<CharacterController*>(&c))
    removeController(*controller);
  else
    unbindCollider(c);
  // Comes before known_ is cleared, so callbacks can still find c by its serial.
  exitAllOverlapsOf(c);
  std::erase_if(ignored_, [&c](const SerialPair& p) { return p.first == c.serial_ || p.second == c.serial_; });
  known_.erase(c.serial_);
}

void PhysicsSystem::setTrigger(Collider& c, bool trigger) {
  if (!c.isInWorld() || isOwnCapsule(c) || c.binding_.desc.isTrigger == trigger) return;
  world_.setTrigger(c.binding_.id, trigger);
  // Kept equal to the world, or the next syncCollider() would see a difference that is no longer
  // there.
  c.binding_.desc.isTrigger = trigger;
}

void PhysicsSystem::bindCollider(Collider& c) {
  if (c.isInWorld()) return;
  const OwnerChoice owner = chooseOwner(c);
  // Filled in before anything is created, because createInWorld() reads the owner from the
  // binding. Each failure below empties it again.
  c.binding_ = {};
  c.binding_.owner = owner.kind;
  c.binding_.body = owner.body;
  c.binding_.controller = owner.controller;
  std::string problem;
  auto placement = placeCollider(c, owner, problem);
  if (!placement) {
    // A collider that fails here is not in bound_, so syncTransforms() does not retry it. It gets
    // another chance when it is added again or when rebindBelow() reaches it.
    engine_.log().error(where(c) + ": " + problem);
    c.binding_ = {};
    return;
  }
  if (!createInWorld(c, placement->desc, placement->ownerPose)) {
    c.binding_ = {};
    return;
  }
  notePlacement(c, owner, *placement);
}

bool PhysicsSystem::createInWorld(Collider& c, physics::ColliderDesc desc, const physics::Pose& ownerPose) {
  // This serial is what leads events and query hits back to the component.
  desc.userData = c.serial_;
  physics::ColliderId id = physics::ColliderId::None;
  try {
    // A static collider carries its own pose in the world, while the other two are attached to
    // their owner and need that owner's id to be valid already.
    switch (c.binding_.owner) {
      case Owner::Static: id = world_.createStaticCollider(desc, ownerPose); break;
      case Owner::Body: id = world_.attachCollider(c.binding_.body->id_, desc); break;
      case Owner::Controller: id = world_.attachCollider(c.binding_.controller->controllerId_, desc); break;
      case Owner::None: break;
    }
  } catch (const std::invalid_argument& e) {
    engine_.log().error(where(c) + ": " + e.what());
    return false;
  }
  if (id == physics::ColliderId::None) return false;
  c.binding_.id = id;
  c.binding_.desc = desc;
  c.binding_.ownerPose = ownerPose;
  bound_[c.serial_] = &c;
  // Has to follow the lines above, since it uses the new id from the binding.
  applyIgnores(c);
  return true;
}

void PhysicsSystem::unbindCollider(Collider& c) {
  if (isOwnCapsule(c)) return;  // goes with its controller
  if (c.isInWorld()) world_.removeCollider(c.binding_.id);
  c.binding_ = {};
  bound_.erase(c.serial_);
}

// Nothing a collider's placement is worked out from has changed since it was last placed: the
// transforms it depends on, its centre and turn, its flags and its shape at the same scale. Most
// colliders of a level stand still, and those on bodies move with them without changing.
bool PhysicsSystem::placedAsBefore(const Collider& c, const OwnerChoice& owner) const {
  const ColliderBinding& b = c.binding_;
  // The cheap comparisons come first, and the shape is worked out only when they all find no
  // change.
  if (placementStamp(c, owner) != b.placedStamp) return false;
  if (c.center != b.placedCenter || c.shapeOrientation() != b.placedTurn || c.isTrigger != b.desc.isTrigger ||
      c.walkable != b.desc.walkable)
    return false;
  std::string problem;
  // An unchanged stamp means the stored scale still holds, so only the collider's own dimensions
  // can give a different shape here. If no shape results, false sends syncCollider() down the full
  // path, which reports the problem.
  const auto shape = c.shapeAt(b.placedScale, problem);
  if (!shape) return false;
  // Starting from the old description keeps its offset, so the comparison comes down to the shape.
  physics::ColliderDesc now = b.desc;
  now.shape = *shape;
  return sameShapeAndOffset(now, b.desc);
}

void PhysicsSystem::notePlacement(Collider& c, const OwnerChoice& owner, const Placement& placement) {
  ColliderBinding& b = c.binding_;
  b.placedStamp = placementStamp(c, owner);
  b.placedScale = placement.scale;
  b.placedCenter = c.center;
  b.placedTurn = c.shapeOrientation();
}

// Makes the smallest change that will do: nothing, then flags and static pose in place, and a
// removal and new creation only when shape or offset differ.
void PhysicsSystem::syncCollider(Collider& c) {
  // This is the owner as bound, not chosen anew. A body or controller that appears above later is
  // handled by rebindBelow().
  const OwnerChoice owner{c.binding_.owner, c.binding_.body, c.binding_.controller};
  if (placedAsBefore(c, owner)) return;
  const Transform* holder = owner.body ? &owner.body->transform() : owner.controller ? &owner.controller->transform() : nullptr;
  if (holder && !c.transform().isChildOf(*holder)) {
    unbindCollider(c);  // re-parented away from its body or controller
    bindCollider(c);
    return;
  }
  std::string problem;
  auto placement = placeCollider(c, owner, problem);
  if (!placement) {
    engine_.log().error(where(c) + ": " + problem);
    unbindCollider(c);
    return;
  }
  ColliderBinding& b = c.binding_;
  if (!sameShapeAndOffset(placement->desc, b.desc)) {
    // The owner fields of the binding stay, because createInWorld() needs them to attach the new
    // shape to the same owner. It also puts the ignored pairs back for the new id.
    world_.removeCollider(b.id);
    b.id = physics::ColliderId::None;
    bound_.erase(c.serial_);
    if (createInWorld(c, placement->desc, placement->ownerPose)) notePlacement(c, owner, *placement);
    else c.binding_ = {};
    return;
  }
  if (placement->desc.isTrigger != b.desc.isTrigger) setTrigger(c, placement->desc.isTrigger);
  if (placement->desc.walkable != b.desc.walkable) {
    world_.setWalkable(b.id, placement->desc.walkable);
    b.desc.walkable = placement->desc.walkable;
  }
  // Attached colliders are carried along by their body or controller, so only static ones have a
  // pose to update.
  if (b.owner == Owner::Static && !samePose(placement->ownerPose, b.ownerPose)) {
    world_.setStaticPose(b.id, placement->ownerPose);
    b.ownerPose = placement->ownerPose;
  }
  notePlacement(c, owner, *placement);
}

// Clears the bookkeeping after the world has already removed the owner's colliders, so it makes no
// world calls. The untyped pointer serves bodies and controllers alike, compared by address.
void PhysicsSystem::dropBindingsOf(const void* owner) {
  // Collected first, since erasing from bound_ inside the loop would invalidate its iterator.
  std::vector<Collider*> dropped;
  for (auto& [serial, c] : bound_)
    if (c->binding_.body == owner || c->binding_.controller == owner) dropped.push_back(c);
  for (Collider* c : dropped) {
    c->binding_ = {};
    bound_.erase(c->serial_);
  }
}

// Colliders under `root` whose owner changed (a body or controller came or went) move over.
void PhysicsSystem::rebindBelow(GameObject& root) {
  for (Collider* c : root.getComponentsInChildren<Collider>()) {
    // Controllers manage their own capsule, and a collider that is disabled or being destroyed
    // must not be brought in from here.
    if (dynamic_cast<CharacterController*>(c) || !belongsInWorld(*c, c->serial_)) continue;
    // Leaving colliders with the right owner alone keeps their world ids.
    if (c->isInWorld() && chooseOwner(*c).sameAs(c->binding_)) continue;
    unbindCollider(*c);
    bindCollider(*c);
  }
}

// ---- bodies ---------------------------------------------------------------------------------

void PhysicsSystem::addBody(Rigidbody& body) {
  if (body.isInWorld()) return;
  if (body.serial_ == 0) body.serial_ = nextSerial_++;
  const physics::BodyDesc desc = bodyDescOf(body);
  try {
    body.id_ = world_.createBody(desc);
  } catch (const std::invalid_argument& e) {
    engine_.log().error(where(body) + ": " + e.what());
    return;
  }
  // The starting point for syncBody(), which sends only what differs from these three.
  body.applied_ = desc;
  body.synced_ = desc.pose;
  body.syncedStamp_ = latestChange(body.transform());
  bodies_[body.serial_] = &body;
  // Last, because attaching colliders needs body.id_. Shapes that stood here as static geometry
  // now move over to the body.
  rebindBelow(body.gameObject());
}

void PhysicsSystem::removeBody(Rigidbody& body) {
  if (!body.isInWorld()) return;
  world_.removeBody(body.id_);  // its colliders go with it
  // Must precede rebindBelow(), whose unbindCollider() would otherwise hand the world ids that
  // went with the body.
  dropBindingsOf(&body);
  body.id_ = physics::BodyId::None;
  bodies_.erase(body.serial_);
  rebindBelow(body.gameObject());  // colliders that stay on become level geometry or join a body above
}

void PhysicsSystem::syncBody(Rigidbody& body) {
  if (!body.isInWorld()) return;
  const physics::BodyId id = body.id_;
  physics::BodyDesc& applied = body.applied_;
  // A mass of zero or less is not passed on, and the world keeps the last positive one. The
  // assignment inside the call records the value as it is sent, here and below.
  if (body.mass != applied.mass && body.mass > 0) world_.setMass(id, applied.mass = body.mass);
  if (body.isKinematic != applied.isKinematic) world_.setKinematic(id, applied.isKinematic = body.isKinematic);
  if (body.useGravity != applied.useGravity) world_.setUseGravity(id, applied.useGravity = body.useGravity);
  if (body.freezeRotation != applied.freezeRotation)
    world_.setFreezeRotation(id, applied.freezeRotation = body.freezeRotation);
  if (body.drag != applied.linearDrag || body.angularDrag != applied.angularDrag)
    world_.setDrag(id, applied.linearDrag = body.drag, applied.angularDrag = body.angularDrag);

  // Unmoved since the last look (most bodies, most steps): nothing to work out.
  const std::uint64_t stamp = latestChange(body.transform());
  if (stamp == body.syncedStamp_) return;
  body.syncedStamp_ = stamp;
  const physics::Pose now = poseOf(body.transform());
  // The stamp also changes when placeBodyObjects() writes the simulated pose. Comparing poses
  // stops that from coming back as a move by game code.
  if (samePose(now, body.synced_)) return;
  // Game code moved the object: a kinematic body sweeps there, a dynamic one jumps there.
  if (body.isKinematic) {
    // Each part is requested separately, so a body that was only turned gets no position target.
    if (now.position != body.synced_.position) world_.movePosition(id, now.position);
    if (now.rotation != body.synced_.rotation) world_.moveRotation(id, now.rotation);
  } else {
    world_.teleportBody(id, now);
  }
  body.synced_ = now;
}

// ---- controllers ----------------------------------------------------------------------------

void PhysicsSystem::addController(CharacterController& controller) {
  known_[serialFor(controller)] = &controller;
  if (controller.controllerId_ != physics::ControllerId::None) return;
  const Transform& t = controller.transform();
  // The object's scale is worked into the settings, so syncController() notices a change of scale
  // as a change of settings.
  const physics::ControllerSettings settings = controller.settingsAt(t.lossyScale());
  physics::ControllerId id = physics::ControllerId::None;
  try {
    id = world_.createController(t.position(), settings, controller.serial_);
  } catch (const std::invalid_argument& e) {
    engine_.log().error(where(controller) + ": " + e.what());
    return;
  }
  controller.controllerId_ = id;
  controller.applied_ = settings;
  controller.syncedPosition_ = t.position();
  controller.syncedRotation_ = t.rotation();
  world_.setControllerRotation(id, controller.syncedRotation_);
  ColliderBinding& b = controller.binding_;
  b = {};
  b.owner = Owner::Controller;
  b.controller = &controller;
  // The world created this capsule along with the controller. Binding it like any other collider
  // lets ignored pairs and lookups work for it too.
  b.id = world_.controllerCollider(id);
  bound_[controller.serial_] = &controller;
  controllers_[controller.serial_] = &controller;
  applyIgnores(controller);
  rebindBelow(controller.gameObject());
}

void PhysicsSystem::removeController(CharacterController& controller) {
  if (controller.controllerId_ == physics::ControllerId::None) return;
  world_.removeController(controller.controllerId_);  // its capsule and attached colliders go with it
  // As with bodies, the stale ids have to go before rebindBelow() runs. The controller's own
  // capsule is among them.
  dropBindingsOf(&controller);
  controller.controllerId_ = physics::ControllerId::None;
  controllers_.erase(controller.serial_);
  rebindBelow(controller.gameObject());
}

void PhysicsSystem::syncController(CharacterController& controller) {
  const physics::ControllerId id = controller.controllerId_;
  if (id == physics::ControllerId::None) return;
  const Transform& t = controller.transform();
  const physics::ControllerSettings settings = controller.settingsAt(t.lossyScale());
  if (!sameSettings(settings, controller.applied_)) {
    try {
      world_.setControllerSettings(id, settings);
      controller.applied_ = settings;
    } catch (const std::invalid_argument& e) {
      engine_.log().error(where(controller) + ": " + e.what());
      controller.applied_ = settings;  // reported once; the capsule keeps its last good size
    }
  }
  const Vec3 position = t.position();
  // syncedPosition_ also takes in what placeControllerObject() wrote, so ordinary walking is not
  // mistaken for a teleport.
  if (position != controller.syncedPosition_) {
    world_.teleportController(id, position);
    controller.syncedPosition_ = position;
  }
  const Quat rotation = t.rotation();
  if (rotation != controller.syncedRotation_) {
    world_.setControllerRotation(id, rotation);
    controller.syncedRotation_ = rotation;
  }
}

// Unlike the methods above, this does not check the id: the controller must be in the world.
void PhysicsSystem::placeControllerObject(CharacterController& controller) {
  Transform& t = controller.transform();
  t.setPosition(world_.controllerPosition(controller.controllerId_));
  controller.syncedPosition_ = t.position();  // as read back, so that the next push sees no change
}

}  // namespace engine
