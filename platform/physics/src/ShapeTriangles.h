#pragma once
// Collider shapes as world-space triangles and blocking volumes, for building navigation meshes.
#include <btBulletCollisionCommon.h>

#include <optional>

#include "engine/physics/NavGeometry.h"
#include "engine/physics/Types.h"

namespace engine::physics::detail {

// Appends the shape's surface with outward-facing triangles. Round shapes are coarse: navigation
// voxels are tens of centimetres wide.
void appendTriangles(const Shape& shape, const btTransform& world, TriangleMesh& out);

// The solid footprint of a closed shape (not meshes, which may be open).
std::optional<NavBlocker> blockerFor(const Shape& shape, const btTransform& world);

}  // namespace engine::physics::detail
