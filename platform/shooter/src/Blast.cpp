/*
 * Sets off an explosion: its effect and sound, damage that fades with distance, and a push on
 * loose bodies. detonate collects the colliders within the radius once and runs that list through
 * a BlastPass twice, first for damage and then for pushes. The pass remembers in `done` what it
 * has dealt with, because one NPC or body can own several colliders. People and vehicles need a
 * clear line from the centre; explosives and pushes do not.
 */
#include "shooter/Blast.h"

#include "shooter/CombatEffects.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Ballistics.h"
#include "shooter/ExplosiveObject.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/NPCBodyPart.h"
#include "shooter/NPCDamage.h"
#include "shooter/PositionalAudio.h"
#include "shooter/Receivers.h"

namespace shooter {

using engine::Collider;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kBlastDamageToProps = 1000;  // civilians and vehicles caught in a blast do not survive it

// The first solid collider on the line from the centre towards `target`, leaving out the
// exploding object's own, is the target's (or one of the same object's).
bool lineReaches(engine::Engine& engine, Vec3 centre, const Collider& target, const GameObject* source) {
  const Vec3 aim = colliderCentre(target);
  const Vec3 offset = aim - centre;
  const float distance = glm::length(offset);
  // Too close to give a direction to divide out, so it counts as reached.
  if (distance < 1e-4f) return true;
  // The ray runs 0.05 past the aim point, so that a surface lying right at that point is still
  // met.
  for (const engine::RaycastHit& hit : engine::Physics::raycastAll(engine, centre, offset / distance, distance + 0.05f, false)) {
    if (belongsTo(hit.gameObject(), source)) continue;
    return &hit.gameObject() == &target.gameObject();
  }
  return true;  // the ray ended inside the target's shape without meeting its surface
}

struct BlastPass {
  engine::Engine& engine;
  Vec3 centre;
  const BlastSettings& settings;
  const GameObject* source;
  Hooks& hooks;
  std::set<const void*> done;  // each NPC, player, explosive, body and object once

  bool first(const void* key) { return done.insert(key).second; }
  // Distance is taken to the collider's centre, not its nearest surface: with a radius of 5, a
  // large collider centred 6 away can touch the sphere and still get 0 damage.
  float damageFor(const Collider& c) const { return blastDamageAt(settings, glm::length(colliderCentre(c) - centre)); }

  void reach(Collider& c) {
    GameObject& object = c.gameObject();
    if (belongsTo(object, source)) return;
    if (auto* part = object.getComponent<NPCBodyPart>()) {
      NPCDamage* npc = part->damage();
      // The NPC is marked only once a part is reached, so a covered part does not use up its
      // chance and a later one is tried. The first part with a clear line sets the damage, even if
      // another is nearer.
      if (npc && !npc->dead && !done.contains(npc) && lineReaches(engine, centre, c, source)) {
        done.insert(npc);
        npc->ApplyDamage(damageFor(c), BodyPart::Torso, nullptr, colliderCentre(c) - centre);
      }
    } else if (FPSPlayer* player = object.getComponentInParent<FPSPlayer>()) {
      if (!done.contains(player) && lineReaches(engine, centre, c, source)) {
        done.insert(player);
        player->ApplyDamage(damageFor(c));
      }
    } else if (auto* explosive = object.getComponentInParent<ExplosiveObject>()) {
      // Cover does not shield an explosive. Its damage is handed over with the chain delay instead
      // of being dealt at once.
      if (!explosive->exploded && first(explosive)) explosive->damageLater(damageFor(c), settings.chainDelay);
    } else if (object.compareTag("Civilian")) {
      // Civilians and vehicles take the fixed amount, however far from the centre they are.
      if (!done.contains(&object) && lineReaches(engine, centre, c, source)) {
        done.insert(&object);
        hitCivilian(object, kBlastDamageToProps, "Enemy");
      }
    } else if (object.compareTag("Vehicle")) {
      if (!done.contains(&object) && lineReaches(engine, centre, c, source)) {
        done.insert(&object);
        if (auto* vehicle = object.getComponent<BlastTarget>()) vehicle->onBlast(kBlastDamageToProps);
        hooks.vehicleHit.emit(object, kBlastDamageToProps);
      }
    }
  }

  void push(Collider& c) {
    engine::Rigidbody* body = c.attachedRigidbody();
    // `first` is asked last because asking also records the body. Its key is the Rigidbody, not
    // the NPCDamage or object used for damage, so something already hurt can still be pushed, once
    // however many colliders it has.
    if (!body || body->isKinematic || belongsTo(body->gameObject(), source) || !first(body)) return;
    body->AddExplosionForce(settings.force, centre, settings.radius, settings.upwardsModifier, engine::ForceMode::Impulse);
  }
};

}  // namespace

// Falls off in a straight line: damage 100 and radius 5 give 60 at distance 2, and 0 from 5
// outwards. The radius check also prevents a division by zero.
float blastDamageAt(const BlastSettings& settings, float distance) {
  if (settings.radius <= 0) return 0;
  return settings.damage * std::clamp(1.0f - distance / settings.radius, 0.0f, 1.0f);
}

void detonate(engine::Engine& engine, Vec3 centre, const BlastSettings& settings, const BlastLooks& looks,
              const GameObject* source) {
  if (looks.effect)
    if (GameObject* effect = engine.instantiate(*looks.effect, centre, engine::Quat(1, 0, 0, 0)))
      engine.destroy(*effect, looks.effectSeconds);
  // Only the volume is given, 1 in place of 0.75; the other settings keep their defaults.
  playSoundAt(engine, looks.sound, centre, SoundSettings{1.0f});
  explosionEffect(engine, centre, settings.radius);
  BlastPass pass{engine, centre, settings, source, Hooks::of(engine), {}};
  const std::vector<Collider*> touched = engine::Physics::overlapSphere(engine, centre, settings.radius, false);
  for (Collider* c : touched) pass.reach(*c);
  // Pushes come after the damage, so that bodies that collapse in this blast are thrown as well.
  for (Collider* c : touched) pass.push(*c);
}

}  // namespace shooter
