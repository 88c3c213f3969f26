#pragma once
// Builds navigation meshes from level geometry with Recast, tile by tile.
#include <memory>

#include "engine/physics/NavGeometry.h"
#include "engine/physics/NavMesh.h"

namespace engine::physics {

enum class NavPartition : std::uint8_t {
  Watershed,  // the most even polygons, the slowest
  Monotone,   // fastest; long thin polygons
  Layers,     // in between
};

struct NavBuildSettings {
  float cellSize = 0.3f;     // horizontal voxel size (m)
  float cellHeight = 0.2f;   // vertical voxel size (m)
  float agentHeight = 2.0f;  // clearance an agent needs (m)
  float agentRadius = 0.5f;  // the mesh keeps this far from walls (m)
  float agentMaxClimb = 0.4f;  // ledges an agent steps up (m)
  float agentMaxSlope = 45.0f;  // degrees
  int tileSize = 128;           // cells along a tile's side
  int regionMinSize = 8;        // cells: smaller islands are dropped
  int regionMergeSize = 20;     // cells: smaller regions merge with neighbours
  float edgeMaxLength = 12.0f;  // m
  float edgeMaxError = 1.3f;    // cells
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cell heights
  NavPartition partition = NavPartition::Watershed;
  // Tiles are built on up to this many threads (0: one per core the process may run on). The mesh is the
  // same whatever the number.
  unsigned threads = 0;
};

class NavMeshBuilder {
 public:
  // Throws std::invalid_argument for sizes that are not positive.
  explicit NavMeshBuilder(NavBuildSettings settings = {});

  // Geometry without walkable triangles gives a mesh without polygons. Throws std::runtime_error
  // when Recast or Detour fails (out of memory, a tile too detailed for Detour's limits).
  std::unique_ptr<NavMesh> build(const NavGeometry& geometry) const;

  const NavBuildSettings& settings() const { return settings_; }

 private:
  NavBuildSettings settings_;
};

}  // namespace engine::physics
