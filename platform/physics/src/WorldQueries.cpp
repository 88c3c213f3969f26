/*
 * Answers ray and overlap queries by letting Bullet report raw hits to a callback and mapping them
 * back to collider records. Bullet's group filter discards whole objects first; the callbacks then
 * check the collider itself, because several colliders can share one body object. Results are
 * reduced to one entry per collider and put in a fixed order, by distance for rays and by id for
 * overlaps.
 */
#include "WorldQueries.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>

#include "BulletConvert.h"
#include "WorldState.h"

namespace engine::physics::detail {

namespace {

int queryMask(QueryOptions options) { return options.hitTriggers ? group::kAll : group::kSolid; }

// Collects ray hits, one per collider (its nearest). For the nearest hit alone, each hit shortens
// the ray so that farther objects are skipped.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const WorldState& state, Vec3 from, Vec3 to, QueryOptions options, bool nearestOnly)
      : state(state), from(from), to(to), length(glm::length(to - from)), options(options), nearestOnly(nearestOnly) {
    m_collisionFilterMask = queryMask(options);
  }

  // Tests the object's group alone, not its mask, so an object cannot opt out of queries through
  // its own mask. A body without solid colliders is in group 0 and is passed over.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound shape this field holds the child index, which tells the colliders of a body
    // apart. Without shape info, -1 lets the lookup fall back to a body's single child.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRecord* c = state.colliderOf(result.m_collisionObject, child);
    // Returning the fraction unchanged leaves the ray at its current length, so a skipped collider
    // does not hide what lies behind it.
    if (!c || !c->desc.enabled || (c->desc.isTrigger && !options.hitTriggers)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? result.m_hitNormalLocal
                           : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    float distance = result.m_hitFraction * length;
    auto [it, inserted] = hits.try_emplace(std::uint32_t(c->id));
    // A mesh or a body can report several hits for one collider, in no promised order, so a nearer
    // one replaces the stored one. A hit at fraction 0.25 of a ray 8 long has distance 2.
    if (inserted || distance < it->second.distance)
      it->second = {c->id, c->desc.userData, from + (to - from) * result.m_hitFraction,
                    glm::normalize(toGlm(normal)), distance};
    if (nearestOnly) m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
  }

  const WorldState& state;
  Vec3 from, to;
  float length;
  QueryOptions options;
  bool nearestOnly;
  std::map<std::uint32_t, RayHit> hits;  // by id, so equal distances keep id order
};

std::vector<RayHit> castRay(const WorldState& state, Vec3 from, Vec3 to, QueryOptions options, bool nearestOnly) {
  RayCallback callback(state, from, to, options, nearestOnly);
  state.world.rayTest(toBt(from), toBt(to), callback);
  std::vector<RayHit> hits;
  for (const auto& [id, hit] : callback.hits) hits.push_back(hit);
  // The map may hold several colliders even for a nearest-only cast, namely those met before a
  // closer one, so sorting is needed there too. A stable sort keeps the id order for equal
  // distances.
  std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const WorldState& state, const btCollisionObject& probe, QueryOptions options)
      : state(state), probe(probe), options(options) {
    m_collisionFilterMask = queryMask(options);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // A positive distance is a gap between the surfaces, not an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may pass the probe on either side, and the child index has to come from the same side
    // as the other object.
    bool probeIsA = a->getCollisionObject() == &probe;
    const ColliderRecord* c =
        probeIsA ? state.colliderOf(b->getCollisionObject(), indexB) : state.colliderOf(a->getCollisionObject(), indexA);
    if (c && c->desc.enabled && (!c->desc.isTrigger || options.hitTriggers)) found.push_back(c->id);
    return 0;
  }

  const WorldState& state;
  const btCollisionObject& probe;
  QueryOptions options;
  std::vector<ColliderId> found;
};

}  // namespace

std::optional<RayHit> WorldQueries::nearest(Vec3 from, Vec3 to, QueryOptions options) const {
  auto hits = castRay(state_, from, to, options, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RayHit> WorldQueries::all(Vec3 from, Vec3 to, QueryOptions options) const {
  return castRay(state_, from, to, options, false);
}

std::vector<ColliderId> WorldQueries::overlapSphere(Vec3 center, float radius, QueryOptions options) const {
  // The lower limit turns a zero or negative radius into a tiny probe.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  // The probe borrows a shape on the stack and is not added to the world, so nothing of it remains
  // after the call.
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCallback callback(state_, probe, options);
  const_cast<btDiscreteDynamicsWorld&>(state_.world).contactTest(&probe, callback);
  auto& found = callback.found;
  // Several contact points can name the same collider, and unique drops only neighbouring repeats,
  // so sorting comes first.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace engine::physics::detail
