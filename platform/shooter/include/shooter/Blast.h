#pragma once
// Explosions: a blast hurts, pushes and sets off what is around its centre.
//
// Everything whose collider touches the sphere is considered once (per NPC, per body, per object):
//  - objects tagged "Civilian": `Hooks::civilianHit(1000, "Enemy")`, and objects tagged "Vehicle":
//    `Hooks::vehicleHit(1000)`, when the line from the centre to them is clear;
//  - NPCs and the player, with a clear line: the blast's damage falling off linearly to nothing at
//    the radius;
//  - other explosives: the same fallen-off damage, a moment later (chains go off one by one);
//  - loose bodies: pushed away (and up) with the blast's force falling off with distance.
// A clear line is one whose first solid collider, leaving out the exploding object's own, is the
// target's.
#include <memory>

#include "engine/Component.h"

namespace shooter {

struct BlastSettings {
  float radius = 6;
  float damage = 200;  // at the centre
  float force = 12;    // impulse at the centre
  float upwardsModifier = 1;
  float chainDelay = 0.15f;  // seconds before an explosive set off by this blast takes its damage

  template <class B>
  static void reflect(B& b) {
    b.field("radius", &BlastSettings::radius);
    b.field("damage", &BlastSettings::damage);
    b.field("force", &BlastSettings::force);
    b.field("upwardsModifier", &BlastSettings::upwardsModifier);
    b.field("chainDelay", &BlastSettings::chainDelay);
  }
};

// Clip, effect and settings of one blast.
struct BlastLooks {
  std::shared_ptr<const engine::Template> effect;  // copied at the centre, destroyed after `effectSeconds`
  float effectSeconds = 3;
  std::shared_ptr<const engine::AudioClip> sound;
};

// Sets off a blast at `centre`. `source` is the exploding object (left out of the line tests), if any.
void detonate(engine::Engine& engine, engine::Vec3 centre, const BlastSettings& settings, const BlastLooks& looks,
              const engine::GameObject* source);

// The damage a blast deals at `distance` from its centre.
float blastDamageAt(const BlastSettings& settings, float distance);

}  // namespace shooter
