#pragma once
// What a collision callback is told: the collider it met, and how they met.
#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;  // the other collider
  Vec3 point{0, 0, 0};           // where they touched, in world space
  Vec3 normal{0, 0, 0};          // unit, pointing from the other collider towards this object
  Vec3 relativeVelocity{0, 0, 0};  // the other's velocity relative to this one's as they met
  float relativeSpeed = 0;         // the impact speed: the length of relativeVelocity

  // The other collider's body (none for level geometry and character controllers), object and
  // transform.
  Rigidbody* rigidbody() const;
  GameObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace engine
