#pragma once
// World queries and settings for game code: ray casts, line tests, sphere overlaps, ignored pairs
// and gravity. Every call has a form that names the engine and one that uses Engine::current().
//
// Queries see the world as of the last physics step or controller move, plus colliders made
// since; objects moved by game code in between are seen after the next step, or at once after
// syncTransforms(). Disabled colliders are never found. Triggers are found unless `hitTriggers`
// is false; a ray starting inside a collider does not hit that collider.
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // of the surface hit, facing the ray
  float distance = 0;    // from the ray's origin
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  GameObject& gameObject() const;  // the collider's object
  // The body's transform when the collider moves with one, else the collider's own.
  Transform& transform() const;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers = true);
  static bool raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      bool hitTriggers = true);
  // One hit per collider, nearest first.
  static std::vector<RaycastHit> raycastAll(Engine& engine, Vec3 origin, Vec3 direction,
                                            float maxDistance = kInfinity, bool hitTriggers = true);
  // Something lies on the segment from `from` to `to`; the nearest such hit.
  static bool linecast(Engine& engine, Vec3 from, Vec3 to, RaycastHit& hit, bool hitTriggers = true);
  static bool linecast(Engine& engine, Vec3 from, Vec3 to, bool hitTriggers = true);
  // No solid collider between the points (triggers never block a line of sight).
  static bool isLineClear(Engine& engine, Vec3 from, Vec3 to);
  // Colliders touching or inside the sphere, oldest first (the same order on every run).
  static std::vector<Collider*> overlapSphere(Engine& engine, Vec3 center, float radius, bool hitTriggers = true);

  // The pair stops touching and stops reporting contacts with each other; kept while either is
  // switched off and on again.
  static void ignoreCollision(Engine& engine, Collider& a, Collider& b, bool ignore = true);
  static bool getIgnoreCollision(Engine& engine, const Collider& a, const Collider& b);

  static Vec3 gravity(Engine& engine);  // (0, −9.81, 0) unless changed
  static void setGravity(Engine& engine, Vec3 gravity);
  // Pushes objects moved by game code to the physics world now instead of at the next step.
  static void syncTransforms(Engine& engine);

  // ---- the same on the running game's engine ----------------------------------------------
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = true) {
    return raycast(Engine::current(), origin, direction, maxDistance, hit, hitTriggers);
  }
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, bool hitTriggers = true) {
    return raycast(Engine::current(), origin, direction, maxDistance, hitTriggers);
  }
  static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            bool hitTriggers = true) {
    return raycastAll(Engine::current(), origin, direction, maxDistance, hitTriggers);
  }
  static bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, bool hitTriggers = true) {
    return linecast(Engine::current(), from, to, hit, hitTriggers);
  }
  static bool linecast(Vec3 from, Vec3 to, bool hitTriggers = true) {
    return linecast(Engine::current(), from, to, hitTriggers);
  }
  static bool isLineClear(Vec3 from, Vec3 to) { return isLineClear(Engine::current(), from, to); }
  static std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool hitTriggers = true) {
    return overlapSphere(Engine::current(), center, radius, hitTriggers);
  }
  static void ignoreCollision(Collider& a, Collider& b, bool ignore = true) {
    ignoreCollision(Engine::current(), a, b, ignore);
  }
  static Vec3 gravity() { return gravity(Engine::current()); }
  static void setGravity(Vec3 g) { setGravity(Engine::current(), g); }
  static void syncTransforms() { syncTransforms(Engine::current()); }
};

}  // namespace engine
