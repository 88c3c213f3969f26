#pragma once
// Which collision objects the dynamics pairs up, and the pairs of colliders told to ignore each other.
#include <cstdint>
#include <set>

#include "engine/physics/Types.h"

namespace engine::physics::detail {

// Broadphase groups. The dynamics only pairs objects when one of them is on a dynamic body: static,
// kinematic and controller objects do not push each other, and triggers are found by queries.
namespace group {
inline constexpr int kStatic = 1 << 0;
inline constexpr int kDynamic = 1 << 1;
inline constexpr int kKinematic = 1 << 2;  // solids of kinematic bodies and colliders on controllers
inline constexpr int kController = 1 << 3;
inline constexpr int kTrigger = 1 << 4;
inline constexpr int kSolid = kStatic | kDynamic | kKinematic | kController;
inline constexpr int kAll = kSolid | kTrigger;

inline constexpr int maskFor(int g) {
  if (g == kDynamic) return kSolid;
  if (g == kTrigger) return 0;
  return g == 0 ? 0 : kDynamic;
}
}  // namespace group

class IgnoredPairs {
 public:
  void set(ColliderId a, ColliderId b, bool ignore);
  bool contains(ColliderId a, ColliderId b) const;
  bool empty() const { return pairs_.empty(); }
  void forget(ColliderId id);  // a removed collider takes its pairs with it

 private:
  static std::uint64_t key(ColliderId a, ColliderId b);
  std::set<std::uint64_t> pairs_;
};

// Makes Bullet skip child shapes of bodies whose colliders ignore each other. Bullet offers this as a
// process-wide hook on shape pairs; each collider's shape points back to its record, which knows its
// world, so several worlds share the hook safely.
void installIgnoreHook();

}  // namespace engine::physics::detail
