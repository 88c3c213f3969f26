#pragma once
// An NPC's hit points and death. Sits on the NPC's root, beside its brain.
//
// Every hit is multiplied by the body part's multiplier, then reported to the game's health bar
// (`Hooks::enemyHealthChanged`, with the hit points after the hit, 0 or less once dead). At 0 the
// NPC dies: its brain and navigation stop, its body falls (the model's own "Death" clip lays it down
// where it stands; a model without one is toppled under physics), it drops its weapon
// (a pickup that the game's `DestroyWeapon` removes after `droppedWeaponSeconds`),
// `Hooks::characterDied` is told whether the killing hit was on the head, and the body goes after
// `corpseSeconds`. What it shows only while alive (`hideOnDeath`) is switched off.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "shooter/NPCBodyPart.h"

namespace shooter {

class NPCDamage : public engine::Behaviour {
  TORVANE_COMPONENT(NPCDamage, engine::Behaviour)
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  float headMultiplier = 4;
  float torsoMultiplier = 1;
  float limbMultiplier = 0.6f;
  // Where the game's attack-indicator camera is put to show this NPC.
  engine::Ref<engine::GameObject> indicatorCameraAnchor;
  std::shared_ptr<const engine::Template> droppedWeapon;  // a pickup left where the NPC dies
  float droppedWeaponSeconds = 30;
  float corpseSeconds = 12;  // 0 keeps the body
  float collapseImpulse = 2.5f;
  // Switched off at death: what only a living NPC shows (the red mark over a marked man).
  std::vector<engine::Ref<engine::GameObject>> hideOnDeath;
  std::shared_ptr<const engine::AudioClip> deathSound;
  bool dead = false;
  bool killedByHeadHit = false;

  static void reflect(engine::TypeBuilder<NPCDamage>& t);

  float multiplierFor(BodyPart part) const;
  // Takes `amount` (before the body part's multiplier). Answers whether this hit killed the NPC.
  // `attacker` alerts the brain; `direction` is where the hit travelled (the body falls that way).
  bool ApplyDamage(float amount, BodyPart part, engine::GameObject* attacker, engine::Vec3 direction = {0, 0, 0});
  void Die(bool headHit, engine::Vec3 direction = {0, 0, 0});

 private:
  void applyDamageOp(float amount) { ApplyDamage(amount, BodyPart::Torso, nullptr); }
  void collapse(engine::Vec3 direction);
  void lieWhereFallen();
  void topple(engine::Vec3 direction);
  void dropWeapon();
};

}  // namespace shooter
