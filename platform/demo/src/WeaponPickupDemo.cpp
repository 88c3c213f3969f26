/*
 * Gives the player a weapon, or one clip of ammo if it is already owned, then plays a sound and
 * destroys the pickup. When there is no player, no such weapon or no room for ammo, nothing
 * changes and the pickup stays.
 */
#include "demo/WeaponPickupDemo.h"

#include <algorithm>

#include "engine/Engine.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/PositionalAudio.h"
#include "shooter/WeaponBehaviour.h"

namespace demo {

using shooter::FPSPlayer;
using shooter::NPCRegistry;
using shooter::PlayerWeapons;
using shooter::WeaponBehaviour;

void WeaponPickupDemo::reflect(engine::TypeBuilder<WeaponPickupDemo>& t) {
  t.field("weaponNumber", &WeaponPickupDemo::weaponNumber);
  t.field("weaponPickupImage", &WeaponPickupDemo::weaponPickupImage);
  t.field("pickupSound", &WeaponPickupDemo::pickupSound);
  t.state("taken", &WeaponPickupDemo::taken);
  t.op("PickUpItem", &WeaponPickupDemo::PickUpItem);
  t.op("DestroyWeapon", &WeaponPickupDemo::DestroyWeapon);
}

void WeaponPickupDemo::PickUpItem() {
  FPSPlayer* player = NPCRegistry::of(engine()).player();
  PlayerWeapons* inventory = player ? player->inventory() : nullptr;
  WeaponBehaviour* weapon = inventory ? inventory->weaponAt(inventory->slotOfWeaponNumber(weaponNumber)) : nullptr;
  if (taken || !weapon) return;
  if (weapon->haveWeapon) {
    if (weapon->ammo >= weapon->maxAmmo) return;
    // With 50 rounds, a clip of 30 and a maximum of 60, the result is 60.
    weapon->ammo = std::min(weapon->ammo + weapon->bulletsPerClip, weapon->maxAmmo);
  } else {
    weapon->haveWeapon = true;
    inventory->StartSelectWeapon(weaponNumber);
    inventory->UpdateTotalWeapons();
  }
  // Makes any further call before the object is gone do nothing.
  taken = true;
  shooter::playSoundAt(engine(), pickupSound, transform().position());
  engine().destroy(gameObject());
}

// Leaves taken unset, so the weapon can still be picked up during the wait.
void WeaponPickupDemo::DestroyWeapon(float waitSeconds) { engine().destroy(gameObject(), waitSeconds); }

TORVANE_DEFINE_TYPE(WeaponPickupDemo)

}  // namespace demo
