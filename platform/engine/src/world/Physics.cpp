/*
 * Answers ray casts, line casts and sphere overlaps by asking the physics world of the engine's
 * PhysicsSystem and turning the results back into colliders. Results that no longer lead to a
 * known collider are dropped. Nothing is stored here, and the queries do not push transforms
 * first: after moving objects, call syncTransforms() to have them seen before the next step.
 */
#include "engine/world/Physics.h"

#include "engine/world/Collider.h"
#include "engine/world/PhysicsSystem.h"
#include "engine/world/Rigidbody.h"

namespace engine {

namespace {

std::optional<RaycastHit> toHit(const PhysicsSystem& system, const std::optional<physics::RayHit>& hit) {
  if (!hit) return std::nullopt;
  // The user data is the serial that PhysicsSystem gave the collider. A serial whose collider has
  // been forgotten yields null, not a dangling pointer.
  Collider* collider = system.colliderOfSerial(hit->userData);
  if (!collider) return std::nullopt;
  return RaycastHit{hit->point, hit->normal, hit->distance, collider};
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject& RaycastHit::gameObject() const {
  if (!collider) throw NullReference("a ray cast hit without a collider was used");
  return collider->gameObject();
}

Transform& RaycastHit::transform() const {
  // A collider on a child of a body reports the body's transform, while gameObject() still names
  // the collider's own object.
  if (Rigidbody* body = rigidbody()) return body->transform();
  return gameObject().transform();
}

bool Physics::raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers) {
  PhysicsSystem& system = PhysicsSystem::of(engine);
  auto found = toHit(system, system.world().raycast(origin, direction, maxDistance, {hitTriggers}));
  // On a miss the caller's hit keeps its old contents, so only the return value tells whether it
  // is valid.
  if (found) hit = *found;
  return found.has_value();
}

bool Physics::raycast(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
  RaycastHit ignored;
  return raycast(engine, origin, direction, maxDistance, ignored, hitTriggers);
}

std::vector<RaycastHit> Physics::raycastAll(Engine& engine, Vec3 origin, Vec3 direction, float maxDistance,
                                            bool hitTriggers) {
  PhysicsSystem& system = PhysicsSystem::of(engine);
  std::vector<RaycastHit> hits;
  // The world's order is kept, but the list can be shorter than the world's when a hit has no
  // known collider.
  for (const physics::RayHit& h : system.world().raycastAll(origin, direction, maxDistance, {hitTriggers}))
    if (auto found = toHit(system, h)) hits.push_back(*found);
  return hits;
}

bool Physics::linecast(Engine& engine, Vec3 from, Vec3 to, RaycastHit& hit, bool hitTriggers) {
  PhysicsSystem& system = PhysicsSystem::of(engine);
  auto found = toHit(system, system.world().linecast(from, to, {hitTriggers}));
  if (found) hit = *found;
  return found.has_value();
}

bool Physics::linecast(Engine& engine, Vec3 from, Vec3 to, bool hitTriggers) {
  RaycastHit ignored;
  return linecast(engine, from, to, ignored, hitTriggers);
}

bool Physics::isLineClear(Engine& engine, Vec3 from, Vec3 to) {
  // The world's answer is passed on without a collider lookup, so it does not tell what is in the
  // way.
  return PhysicsSystem::of(engine).world().isLineClear(from, to);
}

std::vector<Collider*> Physics::overlapSphere(Engine& engine, Vec3 center, float radius, bool hitTriggers) {
  PhysicsSystem& system = PhysicsSystem::of(engine);
  std::vector<Collider*> found;
  for (physics::ColliderId id : system.world().overlapSphere(center, radius, {hitTriggers}))
    if (Collider* c = system.colliderOf(id)) found.push_back(c);
  return found;
}

void Physics::ignoreCollision(Engine& engine, Collider& a, Collider& b, bool ignore) {
  // The system remembers the pair itself, so this also works for colliders that are not in the
  // world at the moment.
  PhysicsSystem::of(engine).ignoreCollision(a, b, ignore);
}

bool Physics::getIgnoreCollision(Engine& engine, const Collider& a, const Collider& b) {
  return PhysicsSystem::of(engine).isIgnoring(a, b);
}

Vec3 Physics::gravity(Engine& engine) { return PhysicsSystem::of(engine).world().gravity(); }
void Physics::setGravity(Engine& engine, Vec3 gravity) { PhysicsSystem::of(engine).world().setGravity(gravity); }
void Physics::syncTransforms(Engine& engine) { PhysicsSystem::of(engine).syncTransforms(); }

}  // namespace engine
