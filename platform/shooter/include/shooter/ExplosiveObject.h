#pragma once
// Something that blows up (a barrel, a bomb, a mine): it takes damage, and once `hitPoints` are
// used up (100 sets a fresh one off, less does not) it detonates: a blast at its centre (see
// Blast.h) and the object is destroyed. A mine (`goesOffOnTouch`) also goes off a moment after the
// player or an NPC steps into its trigger.
#include <memory>

#include "engine/Component.h"
#include "shooter/Blast.h"

namespace shooter {

class ExplosiveObject : public engine::Behaviour {
  TORVANE_COMPONENT(ExplosiveObject, engine::Behaviour)
 public:
  float hitPoints = 100;
  BlastSettings blast;
  engine::Vec3 centerOffset{0, 0.5f, 0};  // the blast's centre above the object's origin
  std::shared_ptr<const engine::Template> effect;
  float effectSeconds = 3;
  std::shared_ptr<const engine::AudioClip> explosionSound;
  bool goesOffOnTouch = false;
  float touchDelay = 0.3f;
  bool exploded = false;

  static void reflect(engine::TypeBuilder<ExplosiveObject>& t);

  void ApplyDamage(float amount);
  void Detonate();
  // Takes `amount` after `seconds` (a neighbour's blast reaching it).
  void damageLater(float amount, float seconds);
  engine::Vec3 centre() const;

  void onTriggerEnter(engine::Collider& other) override;

 private:
  void takePendingDamage();
  float pendingDamage_ = 0;
};

}  // namespace shooter
