#pragma once
// A capsule collider: `height` end to end (caps included) along one of the object's axes.
#include "engine/world/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  TORVANE_COMPONENT(CapsuleCollider, Collider)
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2.0f;
  Axis direction = Axis::Y;

  static void reflect(TypeBuilder<CapsuleCollider>& t);
  std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const override;
  Quat shapeOrientation() const override;
};

}  // namespace engine

TORVANE_ENUM(engine::CapsuleCollider::Axis, {engine::CapsuleCollider::Axis::X, "X"},
             {engine::CapsuleCollider::Axis::Y, "Y"}, {engine::CapsuleCollider::Axis::Z, "Z"})
