/*
 * Keeps the set of collider pairs told to ignore each other and lets Bullet's compound collision
 * code consult it for each pair of child shapes. The hook reaches the set through the records that
 * the shapes' user pointers lead to.
 */
#include "CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

#include "WorldState.h"

namespace engine::physics::detail {

// The lower id fills the high half, so argument order does not matter: (7, 3) and (3, 7) both give
// 3 << 32 | 7.
std::uint64_t IgnoredPairs::key(ColliderId a, ColliderId b) {
  auto lo = std::min(std::uint32_t(a), std::uint32_t(b));
  auto hi = std::max(std::uint32_t(a), std::uint32_t(b));
  return (std::uint64_t(lo) << 32) | hi;
}

void IgnoredPairs::set(ColliderId a, ColliderId b, bool ignore) {
  if (ignore)
    pairs_.insert(key(a, b));
  else
    pairs_.erase(key(a, b));
}

bool IgnoredPairs::contains(ColliderId a, ColliderId b) const {
  return !pairs_.empty() && pairs_.count(key(a, b)) != 0;
}

void IgnoredPairs::forget(ColliderId id) {
  std::erase_if(pairs_, [id](std::uint64_t k) {
    return std::uint32_t(k >> 32) == std::uint32_t(id) || std::uint32_t(k) == std::uint32_t(id);
  });
}

namespace {

bool shapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
  const auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
  // True lets the pair collide. Ids are unique only within one world, so records of different
  // worlds must not be looked up together.
  if (!ra || !rb || ra->world != rb->world) return true;
  return !ra->world->ignored.contains(ra->id, rb->id);
}

}  // namespace

void installIgnoreHook() {
  gCompoundChildShapePairCallback = shapesMayTouch;
  gCompoundCompoundChildShapePairCallback = shapesMayTouch;
}

}  // namespace engine::physics::detail
