#include "CharacterMover.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

#include "BulletConvert.h"
#include "CollisionFilter.h"

namespace engine::physics::detail {

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;
constexpr float kMinMove = 1e-5f;
constexpr float kPenetrationSlop = 1e-3f;

btTransform at(Vec3 p) { return btTransform(btQuaternion::getIdentity(), toBt(p)); }

// Nearest blocking hit that the capsule runs into (not one it is already moving away from).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(Vec3 from, Vec3 to, const BlockingFilter& filter)
      : ClosestConvexResultCallback(toBt(from), toBt(to)),
        direction(glm::normalize(to - from)),
        filter(filter) {
    m_collisionFilterMask = group::kSolid;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & group::kSolid) &&
           filter.mayBlock(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    if (!filter.blocks(*result.m_hitCollisionObject, child)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? result.m_hitNormalLocal
                           : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (glm::dot(toGlm(normal), direction) > -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  Vec3 direction;
  const BlockingFilter& filter;
};

// The first blocking surface along a short probe ray.
struct ProbeCallback : btCollisionWorld::ClosestRayResultCallback {
  ProbeCallback(Vec3 from, Vec3 to, const BlockingFilter& filter)
      : ClosestRayResultCallback(toBt(from), toBt(to)), filter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (proxy->m_collisionFilterGroup & group::kSolid) &&
           filter.mayBlock(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    if (!filter.blocks(*result.m_collisionObject, child)) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const BlockingFilter& filter;
};

// The deepest overlap with a solid that does not give way (dynamic bodies are pushed by the solver).
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject& self, const BlockingFilter& filter) : self(self), filter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    int g = proxy->m_collisionFilterGroup;
    return (g & group::kSolid) && !(g & group::kDynamic) &&
           filter.mayBlock(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    bool selfIsA = a->getCollisionObject() == &self;
    const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
    if (!filter.blocks(*other, selfIsA ? indexB : indexA)) return 0;
    float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from b to a: it pushes a out of b.
    push = toGlm(cp.m_normalWorldOnB) * (selfIsA ? depth : -depth);
    return 0;
  }

  const btCollisionObject& self;
  const BlockingFilter& filter;
  float deepest = kPenetrationSlop;
  Vec3 push{0.0f};
};

Vec3 horizontal(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

CharacterMover::CharacterMover(btCollisionWorld& world, btCollisionObject& capsule,
                               const BlockingFilter& filter, const MoverSettings& settings)
    : world_(world),
      capsule_(capsule),
      shape_(*static_cast<const btConvexShape*>(capsule.getCollisionShape())),
      filter_(filter),
      settings_(settings),
      minWalkableNormalY_(std::cos(glm::radians(std::clamp(settings.slopeLimitDegrees, 0.0f, 90.0f))) - 1e-4f) {
  btVector3 lo, hi;
  shape_.getAabb(btTransform::getIdentity(), lo, hi);
  footBelowCenter_ = -lo.y();
}

CharacterMover::Sweep CharacterMover::sweep(Vec3 from, Vec3 to) const {
  Sweep result;
  float length = glm::length(to - from);
  if (length < kMinMove) return result;
  SweepCallback callback(from, to, filter_);
  world_.convexSweepTest(&shape_, at(from), at(to), callback);
  if (!callback.hasHit()) return result;
  result.hit = true;
  result.distance = callback.m_closestHitFraction * length;
  Vec3 normal = toGlm(callback.m_hitNormalWorld);
  result.normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : (from - to) / length;
  result.point = toGlm(callback.m_hitPointWorld);
  return result;
}

Vec3 CharacterMover::depenetrate(Vec3 center) {
  for (int i = 0; i < kMaxDepenetrations; ++i) {
    capsule_.setWorldTransform(at(center));
    PenetrationCallback callback(capsule_, filter_);
    world_.contactTest(&capsule_, callback);
    if (callback.deepest <= kPenetrationSlop) break;
    center += callback.push;
  }
  return center;
}

Vec3 CharacterMover::slide(Vec3 center, Vec3 motion, CollisionFlags& flags) const {
  Vec3 remaining = motion;
  Vec3 previousNormal{0.0f};
  for (int i = 0; i < kMaxSlides && glm::length(remaining) > kMinMove; ++i) {
    Sweep hit = sweep(center, center + remaining);
    if (!hit.hit) return center + remaining;
    float length = glm::length(remaining);
    Vec3 direction = remaining / length;
    float travel = std::max(0.0f, hit.distance - settings_.skinWidth);
    center += direction * travel;
    Vec3 normal = hit.normal;
    if (!walkable(normal)) {
      // Too steep to walk up: it blocks like a wall, so slide along it level.
      flags = flags | CollisionFlags::Sides;
      normal = horizontal(normal);
      if (glm::length(normal) < 1e-4f) return center;
      normal = glm::normalize(normal);
    }
    remaining = direction * (length - travel);
    remaining -= normal * glm::dot(remaining, normal);
    if (i > 0 && glm::dot(remaining, previousNormal) < 0.0f) {
      // Wedged between two surfaces: only the crease between them is free.
      Vec3 crease = glm::cross(previousNormal, normal);
      float creaseLength = glm::length(crease);
      remaining = creaseLength < 1e-4f ? Vec3(0.0f) : crease * (glm::dot(remaining, crease) / (creaseLength * creaseLength));
    }
    previousNormal = normal;
  }
  return center;
}

CharacterMover::Attempt CharacterMover::attempt(Vec3 center, Vec3 displacement, bool allowStep) const {
  Attempt a;
  Result& result = a.result;
  Vec3 side = horizontal(displacement);
  float rise = displacement.y;
  float stepUp = allowStep && glm::length(side) > kMinMove ? settings_.stepHeight : 0.0f;

  // Up: the step height while walking, plus any upward part of the move.
  float wantUp = stepUp + std::max(rise, 0.0f);
  float climbed = 0.0f;
  if (wantUp > 0.0f) {
    Sweep up = sweep(center, center + Vec3(0, wantUp, 0));
    climbed = up.hit ? std::max(0.0f, up.distance - settings_.skinWidth) : wantUp;
    if (up.hit && rise > 0.0f && climbed < rise) result.flags = result.flags | CollisionFlags::Above;
    center.y += climbed;
  }

  center = slide(center, side, result.flags);

  // Down: give back the step height, plus any downward part of the move. Looking a little further
  // tells whether the capsule stands on something even when it does not move down.
  float stepped = std::max(0.0f, climbed - std::max(rise, 0.0f));
  a.stepped = stepped > 0.0f;
  float wantDown = stepped + std::max(-rise, 0.0f);
  if (rise <= 0.0f) {
    float probe = 2.0f * settings_.skinWidth;
    a.landing = sweep(center, center - Vec3(0, wantDown + probe, 0));
    if (a.landing.hit) {
      center.y -= std::min(wantDown, std::max(0.0f, a.landing.distance - settings_.skinWidth));
      result.flags = result.flags | CollisionFlags::Below;
    } else {
      center.y -= wantDown;
    }
  } else if (stepped > 0.0f) {
    Sweep down = sweep(center, center - Vec3(0, stepped, 0));
    center.y -= down.hit ? std::max(0.0f, down.distance - settings_.skinWidth) : stepped;
  }
  result.center = center;
  return a;
}

// A contact under a rounded capsule has a slanted normal at every edge, so the surface itself is
// probed: straight down, just beyond the contact point as seen from the capsule's axis.
bool CharacterMover::surfaceWalkable(const Sweep& contact, Vec3 center) const {
  Vec3 outward = horizontal(contact.point - center);
  float length = glm::length(outward);
  Vec3 at = contact.point + (length > 1e-4f ? outward / length * 0.02f : Vec3(0.0f));
  Vec3 from = at + Vec3(0, 0.05f, 0), to = at - Vec3(0, 0.05f, 0);
  ProbeCallback probe(from, to, filter_);
  world_.rayTest(toBt(from), toBt(to), probe);
  Vec3 normal = probe.hasHit() ? toGlm(probe.m_hitNormalWorld) : contact.normal;
  return walkable(normal);
}

// Stepping up is only for ledges within the step height with walkable ground on top: otherwise
// a capsule could climb steep slopes a step at a time, or perch on a higher ledge's edge.
bool CharacterMover::acceptsLanding(const Attempt& a, Vec3 start) const {
  if (!a.stepped || !a.landing.hit) return true;
  float ledge = a.landing.point.y - (start.y - footBelowCenter_);
  return ledge <= settings_.stepHeight + settings_.skinWidth && surfaceWalkable(a.landing, a.result.center);
}

CharacterMover::Result CharacterMover::move(Vec3 center, Vec3 displacement) {
  Vec3 start = depenetrate(center);
  Attempt stepping = attempt(start, displacement, true);
  Result result = acceptsLanding(stepping, start) ? stepping.result : attempt(start, displacement, false).result;
  capsule_.setWorldTransform(at(result.center));
  return result;
}

}  // namespace engine::physics::detail
