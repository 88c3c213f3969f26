#pragma once
// Range sandbox: a weapon lying in the level, standing in for the game's weapon pickups (tagged
// "Usable"). Using it calls `PickUpItem()`, which refills a carried weapon by one clip or hands the
// weapon over and switches to it; one dropped by an NPC goes after the wait (`DestroyWeapon`).
#include <memory>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace demo {

class WeaponPickupDemo : public engine::Behaviour, public shooter::UsableItem {
  TORVANE_COMPONENT(WeaponPickupDemo, engine::Behaviour)
 public:
  int weaponNumber = 3;
  std::shared_ptr<const engine::Sprite> weaponPickupImage;
  std::shared_ptr<const engine::AudioClip> pickupSound;
  bool taken = false;

  static void reflect(engine::TypeBuilder<WeaponPickupDemo>& t);

  void PickUpItem();
  void DestroyWeapon(float waitSeconds);

  void onUse() override { PickUpItem(); }
  std::shared_ptr<const engine::Sprite> useButtonSprite() const override { return weaponPickupImage; }
  std::optional<int> offeredWeaponNumber() const override { return weaponNumber; }
  void expireAfter(float seconds) override { DestroyWeapon(seconds); }
};

}  // namespace demo
