#pragma once
// Shots: where a ray lands, and what a hit does to what it lands on.
//
// What a hit does, by what the collider belongs to, in this order:
//  - an NPC body part: the NPC takes the damage times its body part's multiplier (an NPC's shot at
//    one of its allies does nothing);
//  - the player (an NPC's shot): the player takes the damage, with the attacker;
//  - one of the framework's explosives: it takes the damage;
//  - an object tagged "Civilian" (a player's shot): its CivilianTarget with the damage and the
//    player's tag, then `Hooks::civilianHit`;
//  - anything else (a player's shot): the ShotTarget on it or its nearest parent, then
//    `Hooks::targetHit`.
// Then a loose body is pushed, a decal is left on surfaces that are not characters, and an NPC's
// shot on a collider tagged "Ricochet" tells its RicochetSurface, then `Hooks::ricochet`.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/world/Physics.h"

namespace shooter {

enum class ShotSource { Player, Npc };

struct Shot {
  float damage = 0;
  float force = 0;  // impulse along the shot on a loose body
  bool melee = false;
  ShotSource source = ShotSource::Player;
  engine::GameObject* attacker = nullptr;  // the player's body or the NPC's root
  bool leaveDecal = true;
};

struct ShotResult {
  engine::GameObject* object = nullptr;  // the collider's object
  bool hitNpc = false;
  bool headHit = false;
  bool killed = false;
  bool hitPlayer = false;
};

// True when `object` is `root` or sits below it.
bool belongsTo(const engine::GameObject& object, const engine::GameObject* root);

// The nearest solid hit along the ray that is not part of `shooter` (its own colliders); none when
// nothing is within `range`.
std::optional<engine::RaycastHit> castShot(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 direction,
                                           float range, const engine::GameObject* shooter);

// A hit on an object tagged "Civilian": its CivilianTarget is told, then `Hooks::civilianHit`.
void hitCivilian(engine::GameObject& civilian, int damage, const std::string& attackerTag);

// Deals one hit (see above).
ShotResult applyHit(engine::Engine& engine, const engine::RaycastHit& hit, engine::Vec3 direction, const Shot& shot);

// A direction within a cone of `halfAngleDegrees` about `forward`, drawn from the engine's generator
// (uniform over the cone's disc).
engine::Vec3 spreadDirection(engine::Engine& engine, engine::Vec3 forward, float halfAngleDegrees);

// The centre of a collider's shape in the world.
engine::Vec3 colliderCentre(const engine::Collider& collider);

}  // namespace shooter
