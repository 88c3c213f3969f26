/*
 * Rearms the player a single time, on the first update. It gives the listed slots, clears the
 * owned flag on the remaining weapons, and only then refreshes the inventory's total and draws a
 * weapon.
 */
#include "mission/LevelWeapons.h"

#include <algorithm>

#include "engine/Engine.h"
#include "mission/GamePlay.h"
#include "shooter/FPSPlayer.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

void LevelWeapons::update() {
  setEnabled(false);  // once
  auto* body = GamePlay::instance->player->getComponent<shooter::FPSPlayer>();
  shooter::PlayerWeapons* inventory = body ? body->inventory() : nullptr;
  // An empty list leaves the player's weapons untouched, and also guards the front() calls below.
  // There is no second try, since the component is already disabled.
  if (!inventory || weaponSlots.empty()) return;
  inventory->GiveWeapons(weaponSlots);
  // The framework's list leaves hands, knife and grenades as they were; the level's does not.
  for (int slot = 0; slot < inventory->slotCount(); ++slot)
    if (shooter::WeaponBehaviour* weapon = inventory->weaponAt(slot))
      if (std::find(weaponSlots.begin(), weaponSlots.end(), slot) == weaponSlots.end()) weapon->haveWeapon = false;
  inventory->UpdateTotalWeapons();
  inventory->DrawWeapon(weaponSlots.front());
  inventory->EnableWeapon(weaponSlots.front());
}

void LevelWeapons::reflect(engine::TypeBuilder<LevelWeapons>& t) { t.field("weaponSlots", &LevelWeapons::weaponSlots); }

TORVANE_DEFINE_TYPE(LevelWeapons)

}  // namespace torvane
