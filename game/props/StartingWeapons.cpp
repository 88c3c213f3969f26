/*
 * Overwrites the player's inventory in a single update and then stays disabled. It sets ownership
 * and reserve ammunition slot by slot, has the inventory recount its weapons, and only then draws
 * the chosen one, so the draw sees the new kit.
 */
#include "props/StartingWeapons.h"

#include <algorithm>

#include "engine/Engine.h"
#include "mission/GamePlay.h"
#include "shooter/FPSPlayer.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

void StartingWeapons::update() {
  // Comes before the early return, so a player without an inventory is not tried again on later
  // frames.
  setEnabled(false);  // once
  auto* body = GamePlay::instance->player->getComponent<shooter::FPSPlayer>();
  shooter::PlayerWeapons* inventory = body ? body->inventory() : nullptr;
  if (!inventory) return;
  for (int slot = 0; slot < inventory->slotCount(); ++slot) {
    shooter::WeaponBehaviour* weapon = inventory->weaponAt(slot);
    if (!weapon) continue;
    // Takes weapons away as well as giving them: with the default list of 1 and 2, a carried
    // weapon numbered 3 is lost.
    weapon->haveWeapon = std::find(weaponNumbers.begin(), weaponNumbers.end(), weapon->weaponNumber) != weaponNumbers.end();
    if (weapon->haveWeapon && weapon->addsToTotalWeaps && reserveAmmo >= 0) weapon->ammo = reserveAmmo;
  }
  inventory->UpdateTotalWeapons();
  const int drawn = inventory->slotOfWeaponNumber(drawnWeapon);
  inventory->DrawWeapon(drawn);
  inventory->EnableWeapon(drawn);
}

void StartingWeapons::reflect(engine::TypeBuilder<StartingWeapons>& t) {
  t.field("weaponNumbers", &StartingWeapons::weaponNumbers)
      .field("drawnWeapon", &StartingWeapons::drawnWeapon)
      .field("reserveAmmo", &StartingWeapons::reserveAmmo);
}

TORVANE_DEFINE_TYPE(StartingWeapons)

}  // namespace torvane
