/*
 * Supplies a triangle-mesh shape by taking the named unit mesh from the MeshLibrary and scaling it
 * to the object.
 */
#include "engine/world/MeshCollider.h"

#include "MeshLibrary.h"
#include "engine/Engine.h"
#include "engine/world/PhysicsSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(MeshCollider)

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) { t.field("mesh", &MeshCollider::mesh); }

std::optional<physics::Shape> MeshCollider::shapeAt(Vec3 scale, std::string& problem) const {
  // Reuses the scaled copy until the mesh name or scale changes. A failed lookup returns before
  // touching the cache, so the three cached values always belong together.
  if (!cachedTriangles_ || cachedMesh_ != mesh || cachedScale_ != scale) {
    auto unit = PhysicsSystem::of(engine()).meshes().unitMesh(mesh, problem);
    if (!unit) return std::nullopt;
    cachedTriangles_ = MeshLibrary::scaled(*unit, scale);
    cachedMesh_ = mesh;
    cachedScale_ = scale;
  }
  return physics::Shape::triangleMesh(cachedTriangles_);
}

}  // namespace engine
