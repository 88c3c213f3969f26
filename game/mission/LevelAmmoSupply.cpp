/*
 * Overwrites the reserve of the carried shop guns with the level's figure in a single update, then
 * stays disabled. Each gun gets the full amount: with a total of 60, two guns hold 60 each.
 */
#include "mission/LevelAmmoSupply.h"

#include "engine/Engine.h"
#include "mission/GamePlay.h"
#include "shooter/FPSPlayer.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

void LevelAmmoSupply::update() {
  // Disabling comes before the checks, so a missing level entry or inventory is not retried.
  setEnabled(false);  // once
  GamePlay& mission = *GamePlay::instance;
  Levels* entry = mission.currentLevelEntry();
  auto* body = mission.player->getComponent<shooter::FPSPlayer>();
  shooter::PlayerWeapons* inventory = body ? body->inventory() : nullptr;
  if (!entry || !inventory) return;
  // The shop's guns; hands, knife and grenades keep what they have.
  for (int slot : inventory->carriedSlots())
    if (shooter::WeaponBehaviour* weapon = inventory->weaponAt(slot); weapon && weapon->addsToTotalWeaps)
      weapon->ammo = entry->totalAmmo;
}

void LevelAmmoSupply::reflect(engine::TypeBuilder<LevelAmmoSupply>&) {}

TORVANE_DEFINE_TYPE(LevelAmmoSupply)

}  // namespace torvane
