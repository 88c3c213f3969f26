/*
 * Stores a line as a list of points with one width and color, and hands the points out in world
 * space. Points are either world positions already or local to the transform, as useWorldSpace
 * says.
 */
#include "engine/scene/LineRenderer.h"

#include "engine/Engine.h"

namespace engine {

TORVANE_DEFINE_TYPE(LineRenderer)

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
  t.field("positions", &LineRenderer::positions)
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color)
      .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

// Points that remain keep their values, added ones start at the origin, and a negative count
// empties the line.
void LineRenderer::setPositionCount(int count) {
  positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0, Vec3{0, 0, 0});
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    engine().log().error("LineRenderer on '" + gameObject().name() + "': SetPosition index " + std::to_string(index) +
                         " is out of bounds (" + std::to_string(positionCount()) + " points)");
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

// A bad index quietly gives the origin here, while SetPosition logs an error.
Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
  return out;
}

}  // namespace engine
