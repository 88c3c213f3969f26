#pragma once
// The level geometry a navigation mesh is built from.
#include <vector>

#include "engine/physics/Types.h"

namespace engine::physics {

// A solid volume that no agent may stand in: a convex footprint in the XZ plane (y of the points
// ignored) between two heights. Closed obstacles are hollow to a voxeliser; this fills them.
struct NavBlocker {
  std::vector<Vec3> footprint;
  float minY = 0.0f;
  float maxY = 0.0f;
};

struct NavGeometry {
  TriangleMesh walkable;   // floors; only faces within the slope limit become walkable
  TriangleMesh obstacles;  // never walkable, they only block
  std::vector<NavBlocker> blockers;

  bool empty() const { return walkable.indices.empty(); }
};

}  // namespace engine::physics
