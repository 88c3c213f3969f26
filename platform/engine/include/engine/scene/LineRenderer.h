#pragma once
// A line through a few points (a laser sight, a tracer), drawn as a flat ribbon.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class LineRenderer : public Behaviour {
  TORVANE_COMPONENT(LineRenderer, Behaviour)
 public:
  std::vector<Vec3> positions{{0, 0, 0}, {0, 0, 1}};
  float width = 0.05f;  // world units
  Color color{1, 1, 1, 1};
  bool useWorldSpace = true;  // false: the points are in the object's local space

  static void reflect(TypeBuilder<LineRenderer>& t);

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin.
  void setPositionCount(int count);
  // An index outside the points is logged as an error and changes nothing.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  // The points in world space, whatever `useWorldSpace` says.
  std::vector<Vec3> worldPositions() const;
};

}  // namespace engine
