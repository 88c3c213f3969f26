#pragma once
// Range sandbox: a weapon lying in the level, standing in for the game's weapon pickups (tagged
// "Usable"). `PickUpItem()` refills a carried weapon by one clip or hands the weapon over and
// switches to it; `DestroyWeapon(float)` removes a weapon dropped by an NPC after the wait.
#include <memory>

#include "engine/Engine.h"

namespace shooter {

class WeaponPickupDemo : public engine::Behaviour {
  TORVANE_COMPONENT(WeaponPickupDemo, engine::Behaviour)
 public:
  int weaponNumber = 3;
  std::shared_ptr<const engine::Sprite> weaponPickupImage;
  std::shared_ptr<const engine::AudioClip> pickupSound;
  bool taken = false;

  static void reflect(engine::TypeBuilder<WeaponPickupDemo>& t);

  void PickUpItem();
  void DestroyWeapon(float waitSeconds);
};

}  // namespace shooter
