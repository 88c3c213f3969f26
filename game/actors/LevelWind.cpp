#include "actors/LevelWind.h"

#include "actors/WindEffect.h"
#include "actors/WindPanel.h"
#include "engine/Engine.h"
#include "menus/MainMenuu.h"
#include "mission/GamePlay.h"
#include "shooter/FPSPlayer.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/Receivers.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

namespace {

// The wind holder of a weapon that looses projectiles: the one the scene gave it, or a new one of
// the standard strength.
shooter::WindHolder* windHolderOf(shooter::WeaponBehaviour& weapon) {
  if (auto* holder = weapon.windHolder()) return holder;
  if (weapon.fireMode != shooter::FireMode::Projectile) return nullptr;
  auto* wind = weapon.gameObject().addComponent<WindEffect>();
  wind->force = WindEffect::kStandardForce;
  return wind;
}

// Each weapon, not just the one in hand: the bow keeps the wind when it is drawn later.
void windEveryWeapon(GamePlay& mission, engine::Vec3 wind) {
  auto* body = mission.player ? mission.player->getComponent<shooter::FPSPlayer>() : nullptr;
  shooter::PlayerWeapons* inventory = body ? body->inventory() : nullptr;
  if (!inventory) return;
  for (int slot = 0; slot < inventory->slotCount(); ++slot)
    if (shooter::WeaponBehaviour* weapon = inventory->weaponAt(slot))
      if (shooter::WindHolder* holder = windHolderOf(*weapon)) holder->setWindDirection(wind);
}

void showOnPanel(GamePlay& mission, engine::Vec3 wind) {
  engine::GameObject* panel = mission.ui().windPanel.get();
  if (!panel) return;
  panel->setActive(true);
  if (auto* arrows = panel->getComponent<WindPanel>()) arrows->ShowWindDirection(wind);
}

}  // namespace

void GiveLevelWind(GamePlay& mission) {
  if (MainMenuu::gameMode() == MainMenuu::GameMode::Survival) return;
  const Levels* entry = mission.currentLevelEntry();
  if (!entry || entry->windDirection == engine::Vec3(0)) return;
  windEveryWeapon(mission, entry->windDirection);
  showOnPanel(mission, entry->windDirection);
}

}  // namespace torvane
