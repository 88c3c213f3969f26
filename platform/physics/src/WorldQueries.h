#pragma once
// Ray casts and overlap tests against the world as it stands.
#include <optional>
#include <vector>

#include "engine/physics/Types.h"

namespace engine::physics::detail {

struct WorldState;

class WorldQueries {
 public:
  explicit WorldQueries(const WorldState& state) : state_(state) {}

  std::optional<RayHit> nearest(Vec3 from, Vec3 to, QueryOptions options) const;
  std::vector<RayHit> all(Vec3 from, Vec3 to, QueryOptions options) const;
  std::vector<ColliderId> overlapSphere(Vec3 center, float radius, QueryOptions options) const;

 private:
  const WorldState& state_;
};

}  // namespace engine::physics::detail
