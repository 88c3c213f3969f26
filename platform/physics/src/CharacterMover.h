#pragma once
// Collide-and-slide for an upright capsule: lift by the step height, slide along what blocks the
// way, then settle back down onto the ground.
#include <btBulletCollisionCommon.h>

#include "engine/physics/Types.h"

namespace engine::physics::detail {

// Which objects block the capsule. `childIndex` names the part of a body's compound, or is -1.
class BlockingFilter {
 public:
  virtual ~BlockingFilter() = default;
  virtual bool mayBlock(const btCollisionObject& object) const = 0;
  virtual bool blocks(const btCollisionObject& object, int childIndex) const = 0;
};

struct MoverSettings {
  float stepHeight = 0.3f;
  float slopeLimitDegrees = 45.0f;
  float skinWidth = 0.01f;
};

class CharacterMover {
 public:
  // `capsule` is the controller's own object; its transform is used for overlap tests.
  CharacterMover(btCollisionWorld& world, btCollisionObject& capsule, const BlockingFilter& filter,
                 const MoverSettings& settings);

  struct Result {
    Vec3 center{0.0f};
    CollisionFlags flags = CollisionFlags::None;
  };
  Result move(Vec3 center, Vec3 displacement);

 private:
  struct Sweep {
    bool hit = false;
    float distance = 0.0f;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
  };
  struct Attempt {
    Result result;
    bool stepped = false;
    Sweep landing;  // what the down pass came to rest on
  };
  Sweep sweep(Vec3 from, Vec3 to) const;
  Vec3 depenetrate(Vec3 center);
  Vec3 slide(Vec3 center, Vec3 motion, CollisionFlags& flags) const;
  Attempt attempt(Vec3 center, Vec3 displacement, bool allowStep) const;
  bool acceptsLanding(const Attempt& a, Vec3 start) const;
  bool surfaceWalkable(const Sweep& contact, Vec3 center) const;
  bool walkable(Vec3 normal) const { return normal.y >= minWalkableNormalY_; }

  btCollisionWorld& world_;
  btCollisionObject& capsule_;
  const btConvexShape& shape_;
  const BlockingFilter& filter_;
  MoverSettings settings_;
  float minWalkableNormalY_;
  float footBelowCenter_;  // from the capsule's centre down to its lowest point
};

}  // namespace engine::physics::detail
