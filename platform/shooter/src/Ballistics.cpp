/*
 * Finds what a shot's ray meets, scatters its direction at random and carries out what the hit
 * does. A hit from castShot can go straight to applyHit, which picks one kind of receiver for the
 * damage, then adds the push, decal, puff and ricochet, and reports the outcome in a ShotResult.
 * Where a hit has both a receiving component and a signal in Hooks, the component is called first.
 * The blast code shares belongsTo, colliderCentre and hitCivilian.
 */
#include "shooter/Ballistics.h"

#include "shooter/CombatEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Rigidbody.h"
#include "shooter/BulletDecal.h"
#include "shooter/ExplosiveObject.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/NPCBodyPart.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/NPCRegistry.h"
#include "shooter/ObjectPool.h"
#include "shooter/Receivers.h"

namespace shooter {

using engine::GameObject;
using engine::Vec3;

// Walks up from the object, so the root itself counts as well as everything below it. A null root
// owns nothing, so a shot without a shooter skips no hits.
bool belongsTo(const GameObject& object, const GameObject* root) {
  if (!root) return false;
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == root) return true;
  return false;
}

std::optional<engine::RaycastHit> castShot(engine::Engine& engine, Vec3 origin, Vec3 direction, float range,
                                           const GameObject* shooter) {
  // Relies on raycastAll listing hits from near to far. The shooter's own colliders are passed
  // over rather than ending the ray.
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(engine, origin, direction, range, false))
    if (!belongsTo(hit.gameObject(), shooter)) return hit;
  return std::nullopt;
}

// `forward` may have any length but zero, since it is normalised first.
Vec3 spreadDirection(engine::Engine& engine, Vec3 forward, float halfAngleDegrees) {
  forward = glm::normalize(forward);
  if (halfAngleDegrees <= 0) return forward;
  engine::Random& random = engine.random();
  // The square root spreads shots evenly over the disc instead of crowding them in the middle. At
  // 2 degrees the disc's radius is about 0.035; a random value of 0.25 gives half of that, so a
  // quarter of the shots fall within half the radius.
  const float radius = std::tan(glm::radians(halfAngleDegrees)) * std::sqrt(random.value());
  const float turn = random.value() * 2.0f * 3.14159265f;
  Vec3 right = glm::cross(engine::axes::up, forward);
  // When aiming straight up or down the cross product vanishes and could not be normalised.
  if (glm::length(right) < 1e-5f) right = engine::axes::right;
  right = glm::normalize(right);
  const Vec3 up = glm::cross(forward, right);
  return glm::normalize(forward + (right * std::cos(turn) + up * std::sin(turn)) * radius);
}

Vec3 colliderCentre(const engine::Collider& collider) { return collider.transform().transformPoint(collider.center); }

namespace {

// A dead NPC, or one in the registry hit by another NPC's shot, leaves the result untouched.
// applyHit then sees hitNpc false and treats the body like any surface that can take a decal. An
// NPC without a brain never counts as an ally.
void hitNpc(engine::Engine& engine, NPCBodyPart& part, Vec3 direction, const Shot& shot, ShotResult& result) {
  NPCDamage* npc = part.damage();
  NPCBrain* brain = part.owner();
  const bool ally = shot.source == ShotSource::Npc && brain && NPCRegistry::of(engine).contains(*brain);
  if (!npc || npc->dead || ally) return;
  result.hitNpc = true;
  result.headHit = part.part == BodyPart::Head;
  result.killed = npc->ApplyDamage(shot.damage, part.part, shot.attacker, direction);
}

// The tolerance grows with the largest axis, so big and small objects are judged alike: (2, 2.001,
// 2) passes, (1, 1.01, 1) does not. Signs count, so a single mirrored axis is uneven.
bool uniform(Vec3 scale) {
  const float tolerance = 1e-3f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return std::fabs(scale.x - scale.y) <= tolerance && std::fabs(scale.y - scale.z) <= tolerance;
}

// A decal goes with what it was shot into (a target that falls, a barrel that blows up, a pickup)
// through the nearest object up from the hit one that is evenly scaled, so that the decal is not
// stretched; a stretched block of level geometry with no such parent keeps it where it is.
engine::Transform* decalHolder(engine::Transform& hitObject) {
  for (engine::Transform* t = &hitObject; t; t = t->parent())
    if (uniform(t->lossyScale())) return t;
  return nullptr;
}

void leaveDecal(engine::Engine& engine, const engine::RaycastHit& hit) {
  ObjectPool* pool = ObjectPool::find(engine);
  if (!pool) return;
  GameObject* object = pool->acquire();
  if (!object) return;
  auto* decal = object->getComponent<BulletDecal>();
  // Without this release an object that lacks a BulletDecal would stay taken from the pool.
  if (!decal) return pool->release(*object);
  decal->place(hit.point, hit.normal, decalHolder(hit.gameObject().transform()));
}

}  // namespace

// The signal goes out even when the object has no CivilianTarget.
void hitCivilian(GameObject& civilian, int damage, const std::string& attackerTag) {
  if (auto* target = civilian.getComponent<CivilianTarget>()) target->onCivilianHit(damage, attackerTag);
  Hooks::of(civilian.engine()).civilianHit.emit(civilian, damage, attackerTag);
}

// The branches are tried in order and the first match alone takes the damage. `direction` should
// have unit length, because the impulse is direction times force.
ShotResult applyHit(engine::Engine& engine, const engine::RaycastHit& hit, Vec3 direction, const Shot& shot) {
  ShotResult result;
  GameObject& object = hit.gameObject();
  result.object = &object;
  Hooks& hooks = Hooks::of(engine);
  const bool byPlayer = shot.source == ShotSource::Player;
  if (auto* part = object.getComponent<NPCBodyPart>()) {
    hitNpc(engine, *part, direction, shot, result);
    if (byPlayer && result.hitNpc) hooks.playerShotLanded.emit(object, result.headHit, result.killed);
  } else if (FPSPlayer* player = object.getComponentInParent<FPSPlayer>()) {
    // A player's shot that meets a player stops at this branch without damage, and is not
    // announced as a target hit.
    if (!byPlayer) {
      result.hitPlayer = true;
      player->ApplyDamage(shot.damage, shot.attacker, shot.melee);
    }
  } else if (auto* explosive = object.getComponentInParent<ExplosiveObject>()) {
    explosive->ApplyDamage(shot.damage);
  } else if (object.compareTag("Civilian")) {
    // The cast drops the fraction: 25.9 damage arrives as 25.
    if (byPlayer) hitCivilian(object, static_cast<int>(shot.damage), shot.attacker ? shot.attacker->tag() : "Player");
  } else if (byPlayer) {
    if (auto* target = object.getComponentInParent<ShotTarget>()) target->onShot();
    hooks.targetHit.emit(object);
  }
  // Whether the body is kinematic is read after the damage, so one that the hit has just set loose
  // is pushed too.
  if (shot.force > 0)
    if (engine::Rigidbody* body = hit.collider->attachedRigidbody(); body && !body->isKinematic)
      body->AddForce(direction * shot.force, engine::ForceMode::Impulse);
  if (shot.leaveDecal && !result.hitNpc && !result.hitPlayer) leaveDecal(engine, hit);
  if (!shot.melee) impactEffect(engine, hit.point, hit.normal, surfaceOf(object));
  // Separate from the damage branches, and only the hit object itself is looked at, not its
  // parents.
  if (!byPlayer && object.compareTag("Ricochet")) {
    if (auto* surface = object.getComponent<RicochetSurface>()) surface->onRicochet();
    hooks.ricochet.emit(object);
  }
  return result;
}

}  // namespace shooter
