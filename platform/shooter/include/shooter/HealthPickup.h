#pragma once
// A health item, picked up by touch: the player walking into its trigger is healed by `healAmount`,
// `Hooks::healthPickedUp` is told, and the item goes.
#include <memory>

#include "engine/Component.h"

namespace shooter {

class HealthPickup : public engine::Behaviour {
  TORVANE_COMPONENT(HealthPickup, engine::Behaviour)
 public:
  float healAmount = 40;
  bool onlyWhenHurt = false;  // left lying while the player is at full health
  std::shared_ptr<const engine::AudioClip> pickupSound;
  bool taken = false;

  static void reflect(engine::TypeBuilder<HealthPickup>& t);

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override { onTriggerEnter(other); }
};

}  // namespace shooter
