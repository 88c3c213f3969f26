#pragma once
// A sphere collider; its radius grows with the object's largest scale.
#include "engine/world/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  TORVANE_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;

  static void reflect(TypeBuilder<SphereCollider>& t);
  std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const override;
};

}  // namespace engine
