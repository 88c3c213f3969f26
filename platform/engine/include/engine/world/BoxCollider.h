#pragma once
// A box collider: `size` along the object's axes, scaled with the object.
#include "engine/world/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  TORVANE_COMPONENT(BoxCollider, Collider)
 public:
  Vec3 size{1, 1, 1};

  static void reflect(TypeBuilder<BoxCollider>& t);
  std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const override;
};

}  // namespace engine
