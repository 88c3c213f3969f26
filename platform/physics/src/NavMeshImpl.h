#pragma once
// What a NavMesh holds: Detour's mesh, a query object, and which polygons reach which.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <optional>
#include <vector>

#include "engine/physics/NavMesh.h"

namespace engine::physics {

struct NavMesh::Impl {
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Labels every polygon with its island: polygons share an island when a walk joins them.
  void labelIslands();
  int islandOf(dtPolyRef ref) const;
  int islandIndex(dtPolyRef ref) const;

  struct Located {
    dtPolyRef ref;
    Vec3 point;
  };
  std::optional<Located> locate(Vec3 point, Vec3 searchExtents) const;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // used from one thread, as the rest of the layer
  dtQueryFilter filter;
  static constexpr int kMaxQueryNodes = 4096;
  int polygons = 0;
  int tiles = 0;
  std::vector<int> tilePolyOffset;  // by tile index: where its polygons start in `islands`
  std::vector<int> islands;
};

}  // namespace engine::physics
