#pragma once
// A navigation mesh: the walkable surface of a level as connected polygons, built by NavMeshBuilder.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Types.h"

namespace engine::physics {

class NavMesh {
 public:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  int tileCount() const;
  int polygonCount() const;

  // The closest point on the mesh within `searchExtents` (half sizes of a box around `point`).
  std::optional<Vec3> nearestPoint(Vec3 point, Vec3 searchExtents = {1.0f, 2.0f, 1.0f}) const;
  // Both points are near the mesh and a walk connects them.
  bool isReachable(Vec3 from, Vec3 to, Vec3 searchExtents = {1.0f, 2.0f, 1.0f}) const;
  // The corners of the shortest walk, start and end included; empty when there is none.
  std::vector<Vec3> findPath(Vec3 from, Vec3 to, Vec3 searchExtents = {1.0f, 2.0f, 1.0f}) const;

  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
