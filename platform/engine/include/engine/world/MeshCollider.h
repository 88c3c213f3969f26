#pragma once
// A static triangle-mesh collider for level geometry: a built-in primitive ("box", a 1 m cube;
// "plane", 10 m × 10 m in XZ facing up; "quad", 1 m × 1 m in XY facing −Z; letter case ignored) or
// a model file under content/models/ ("ramp" or "level/ramp.obj": the vertices and faces of an OBJ
// file, faces wound counter-clockwise seen from outside), scaled with the object.
// It cannot move with a body; on one it stays out of the world and the error is logged.
#include <memory>
#include <string>

#include "engine/world/Collider.h"

namespace engine {

class MeshCollider : public Collider {
  TORVANE_COMPONENT(MeshCollider, Collider)
 public:
  std::string mesh = "box";

  static void reflect(TypeBuilder<MeshCollider>& t);
  std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const override;

 private:
  // The last shape made, so that an unchanged object hands the world the same mesh again.
  mutable std::string cachedMesh_;
  mutable Vec3 cachedScale_{0, 0, 0};
  mutable std::shared_ptr<const physics::TriangleMesh> cachedTriangles_;
};

}  // namespace engine
