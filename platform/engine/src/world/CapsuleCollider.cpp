/*
 * Turns a radius, a height and a direction into a physics capsule: shapeAt gives its size for a
 * scale, and shapeOrientation gives the turn from local Y to the chosen axis.
 */
#include "engine/world/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

TORVANE_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

std::optional<physics::Shape> CapsuleCollider::shapeAt(Vec3 scale, std::string& problem) const {
  // The direction doubles as an index into scale, so Axis values must match the vector's component
  // order. Along Y with scale (2, 1, 3), radius 0.5 and height 2, r is 1.5 and the height rises
  // from 2 to 3.
  const int axis = static_cast<int>(direction);
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::abs(radius) * across;
  // Written as a negation so that a NaN radius is refused along with zero.
  if (!(r > 0)) {
    problem = "the capsule has no radius";
    return std::nullopt;
  }
  // Shorter than its two caps, a capsule is a ball.
  return physics::Shape::capsule(r, std::max(std::abs(height) * along, 2 * r));
}

Quat CapsuleCollider::shapeOrientation() const {
  // The world's capsules lie along their local Y.
  switch (direction) {
    case Axis::X: return angleAxis(-90, axes::forward);
    case Axis::Z: return angleAxis(90, axes::right);
    case Axis::Y: break;
  }
  return Quat(1, 0, 0, 0);
}

}  // namespace engine
