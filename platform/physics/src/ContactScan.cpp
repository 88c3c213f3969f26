/*
 * Reads the world's current contacts and turns them into trigger overlaps and solid touches
 * between colliders. Overlaps come from a contact query per trigger, touches from the manifolds
 * the dispatcher already holds. Both scans map an object and child index back to a collider
 * record, and both describe what is in contact now, without telling new contacts from old ones.
 */
#include "ContactScan.h"

#include <glm/geometric.hpp>

#include "BulletConvert.h"
#include "WorldState.h"

namespace engine::physics::detail {

namespace {

// A pair counts when one of them is a trigger, they belong to different owners, one of the owners
// moves (a body or a controller), and they do not ignore each other.
bool triggerPairCounts(const WorldState& state, const ColliderRecord& a, const ColliderRecord& b) {
  if (&a == &b || !a.desc.enabled || !b.desc.enabled) return false;
  if (!a.desc.isTrigger && !b.desc.isTrigger) return false;
  if (!state.ownerIsMoving(a) && !state.ownerIsMoving(b)) return false;
  if (state.sameOwner(a, b)) return false;
  return !state.ignored.contains(a.id, b.id);
}

TriggerOverlap overlapOf(const ColliderRecord& a, const ColliderRecord& b) {
  // At least one of the two must be a trigger. With triggers 5 and 2, either argument order makes
  // 2 the trigger, so both sides' queries describe the overlap identically.
  bool aIsTrigger = a.desc.isTrigger && (!b.desc.isTrigger || a.id < b.id);
  const ColliderRecord& trigger = aIsTrigger ? a : b;
  const ColliderRecord& other = aIsTrigger ? b : a;
  return {trigger.id, other.id, trigger.desc.userData, other.desc.userData};
}

struct TriggerCallback : btCollisionWorld::ContactResultCallback {
  TriggerCallback(const WorldState& state, const ColliderRecord& trigger, std::vector<TriggerOverlap>& out)
      : state(state), trigger(trigger), out(out) {
    // A static trigger only sees what moves; a moving one sees static solids too.
    m_collisionFilterMask = group::kAll & ~(state.ownerIsMoving(trigger) ? 0 : group::kStatic);
  }

  // Tests the group alone: Bullet's default would also consult the other object's mask, and
  // maskFor gives triggers a mask of 0, which would hide them from each other.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // Bullet can report points that are close but still apart; only real penetration, a negative
    // distance, is an overlap.
    if (cp.getDistance() >= 0.0f) return 0;
    bool triggerIsA = a->getCollisionObject() == trigger.object.get();
    const ColliderRecord* other =
        triggerIsA ? state.colliderOf(b->getCollisionObject(), indexB) : state.colliderOf(a->getCollisionObject(), indexA);
    // Runs once per contact point, and two triggers may each find the other, so the list can hold
    // the same pair several times.
    if (other && triggerPairCounts(state, trigger, *other)) out.push_back(overlapOf(trigger, *other));
    return 0;
  }

  const WorldState& state;
  const ColliderRecord& trigger;
  std::vector<TriggerOverlap>& out;
};

Vec3 pointVelocity(const WorldState& state, const ColliderRecord& c, Vec3 point) {
  switch (c.ownerKind) {
    case OwnerKind::Static: return Vec3(0.0f);
    case OwnerKind::Controller: return state.controller(ControllerId(c.owner))->velocity;
    case OwnerKind::Body: {
      const BodyRecord& b = *state.body(BodyId(c.owner));
      Vec3 arm = point - toGlm(b.rigid->getCenterOfMassPosition());
      // Uses the velocities recorded for the step's start, since the solver alters the current
      // ones on impact. Spin adds to them: turning at (0, 0, 2) with an arm of (1, 0, 0) adds (0,
      // 2, 0).
      return b.stepStartVelocity + glm::cross(b.stepStartAngularVelocity, arm);
    }
  }
  return Vec3(0.0f);
}

// Penetration is negative, so the smallest distance is the deepest. Null when the manifold has no
// points.
const btManifoldPoint* deepestPoint(const btPersistentManifold& m) {
  const btManifoldPoint* deepest = nullptr;
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (!deepest || m.getContactPoint(i).getDistance() < deepest->getDistance()) deepest = &m.getContactPoint(i);
  return deepest;
}

}  // namespace

std::vector<TriggerOverlap> scanTriggerOverlaps(WorldState& state) {
  std::vector<TriggerOverlap> overlaps;
  for (auto& [id, c] : state.colliders) {
    if (!c.desc.isTrigger || !c.inWorld) continue;
    TriggerCallback callback(state, c, overlaps);
    state.world.contactTest(c.object.get(), callback);
  }
  return overlaps;
}

// Gives at most one event per manifold, for the two colliders at its deepest point.
std::vector<CollisionEvent> scanTouches(const WorldState& state) {
  std::vector<CollisionEvent> touches;
  const btDispatcher& dispatcher = state.dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
    const btManifoldPoint* p = deepestPoint(m);
    if (!p) continue;
    const ColliderRecord* r0 = state.colliderOf(m.getBody0(), p->m_index0);
    const ColliderRecord* r1 = state.colliderOf(m.getBody1(), p->m_index1);
    if (!r0 || !r1 || r0->desc.isTrigger || r1->desc.isTrigger) continue;
    if (state.ignored.contains(r0->id, r1->id)) continue;
    // Orders the pair by id, which may reverse the normal. If body0 has id 9 and body1 id 4, a is
    // 4 and the negated normal points from 9 to 4, still from b towards a.
    bool swap = r1->id < r0->id;
    const ColliderRecord& a = swap ? *r1 : *r0;
    const ColliderRecord& b = swap ? *r0 : *r1;
    CollisionEvent e;
    e.a = a.id;
    e.b = b.id;
    e.aUserData = a.desc.userData;
    e.bUserData = b.desc.userData;
    e.point = toGlm(p->getPositionWorldOnB());
    // Bullet's normal points from body1 to body0.
    e.normal = toGlm(p->m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
    // Velocity of a as seen from b: a falling at 3 m/s onto a static b gives (0, -3, 0) and a
    // speed of 3.
    e.relativeVelocity = pointVelocity(state, a, e.point) - pointVelocity(state, b, e.point);
    e.relativeSpeed = glm::length(e.relativeVelocity);
    touches.push_back(e);
  }
  return touches;
}

}  // namespace engine::physics::detail
