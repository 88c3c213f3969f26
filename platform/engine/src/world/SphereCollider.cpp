/*
 * Turns a radius and a scale into a physics sphere, growing it by the largest component of the
 * scale.
 */
#include "engine/world/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

TORVANE_DEFINE_TYPE(SphereCollider)

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) { t.field("radius", &SphereCollider::radius); }

std::optional<physics::Shape> SphereCollider::shapeAt(Vec3 scale, std::string& problem) const {
  const float r = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  // Written as a negation so that a NaN size is refused too.
  if (!(r > 0)) {
    problem = "the sphere has no size";
    return std::nullopt;
  }
  return physics::Shape::sphere(r);
}

}  // namespace engine
