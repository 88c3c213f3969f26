#pragma once
// Something that flies over a level: it circles a centre point, or bobs to and fro along an axis
// with the game clock. A drone set to Waypoint stays where it is.
#include <cstdint>

#include "engine/Component.h"

namespace torvane {

class DroneBehaviour : public engine::Behaviour {
  TORVANE_COMPONENT(DroneBehaviour, engine::Behaviour)
 public:
  enum class Movement : std::int32_t { RotateAround = 0, Oscillate = 1, Waypoint = 2 };

  Movement movement = Movement::RotateAround;
  float oscillateSpeed = 5;
  engine::Vec3 oscillateDirection{0, 0, 0};  // its length scales the swing
  float rotateSpeed = 5;                     // degrees per second = rotateSpeed × 5
  engine::Ref<engine::Transform> rotateCenter;
  engine::Ref<engine::GameObject> waypoint;
  engine::Vec3 initialPosition{0, 0, 0};
  engine::Vec3 finalPosition{0, 0, 0};

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<DroneBehaviour>& t);
};

}  // namespace torvane

TORVANE_ENUM(torvane::DroneBehaviour::Movement, {torvane::DroneBehaviour::Movement::RotateAround, "RotateAround"},
             {torvane::DroneBehaviour::Movement::Oscillate, "Oscillate"},
             {torvane::DroneBehaviour::Movement::Waypoint, "Waypoint"})
