#pragma once
// Scenes for the physics and navigation benchmarks, built the same way every time.
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::bench {

// A small linear congruential generator: the same numbers on every machine.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  float next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
  }

 private:
  std::uint32_t state_;
};

inline ColliderDesc box(Vec3 halfExtents, bool walkable = false, bool trigger = false) {
  ColliderDesc desc;
  desc.shape = Shape::box(halfExtents);
  desc.walkable = walkable;
  desc.isTrigger = trigger;
  return desc;
}

// A square level `size` metres wide with a walkable floor (top at y = 0) and `obstacles` boxes
// scattered over it.
inline void buildLevel(PhysicsWorld& world, float size, int obstacles, std::uint32_t seed = 7) {
  world.createStaticCollider(box({size / 2, 0.5f, size / 2}, true), {{0, -0.5f, 0}, Quat(1, 0, 0, 0)});
  Sequence random(seed);
  for (int i = 0; i < obstacles; ++i) {
    Vec3 half{random.next(0.5f, 2.0f), random.next(0.5f, 1.5f), random.next(0.5f, 2.0f)};
    Vec3 at{random.next(-size / 2 + 3, size / 2 - 3), half.y, random.next(-size / 2 + 3, size / 2 - 3)};
    float yaw = random.next(0.0f, 3.14159f);
    world.createStaticCollider(box(half), {at, glm::angleAxis(yaw, Vec3(0, 1, 0))});
  }
}

}  // namespace engine::physics::bench
