#pragma once
// Builds one navigation mesh tile with Recast: voxelise, filter, partition, trace polygons.
#include <vector>

#include "engine/physics/NavGeometry.h"
#include "engine/physics/NavMeshBuilder.h"

namespace engine::physics::detail {

// The parts of the level geometry that touch one tile (its border included).
struct TileGeometry {
  std::vector<int> walkable;   // triangle indices into geometry.walkable, three per triangle
  std::vector<int> obstacles;  // into geometry.obstacles
  std::vector<int> blockers;   // indices into geometry.blockers
};

struct TileBounds {
  int x = 0, y = 0;  // tile column and row
  float minX = 0, minZ = 0;  // the tile's corner without its border
  float minY = 0, maxY = 0;  // of the whole level
};

// Detour tile data allocated with dtAlloc, or empty when nothing is walkable there.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
};

class NavTileBuilder {
 public:
  NavTileBuilder(const NavGeometry& geometry, const NavBuildSettings& settings);
  TileData build(const TileBounds& bounds, const TileGeometry& parts) const;
  // Cells of border around each tile, so that tiles agree where they meet.
  int borderCells() const;

 private:
  const NavGeometry& geometry_;
  const NavBuildSettings& settings_;
};

}  // namespace engine::physics::detail
