#include "engine/world/BoxCollider.h"

namespace engine {

TORVANE_DEFINE_TYPE(BoxCollider)

namespace {
// Flat boxes are common floors and walls: a side of size 0 still collides, as a thin slab.
constexpr float kThinnestHalfSide = 0.0005f;
}  // namespace

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) { t.field("size", &BoxCollider::size); }

std::optional<physics::Shape> BoxCollider::shapeAt(Vec3 scale, std::string&) const {
  return physics::Shape::box(glm::max(glm::abs(size) * scale * 0.5f, Vec3(kThinnestHalfSide)));
}

}  // namespace engine
