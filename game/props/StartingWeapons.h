#pragma once
// A level that sends the player in with a fixed kit whatever the shop's loadout (a scavenger's
// knife and pistol): once the mission controller has armed the player on its first frame, the
// player carries exactly the weapons numbered in `weaponNumbers`, holds `drawnWeapon`, and each of
// the shop's guns among them has `reserveAmmo` rounds in reserve (a negative value keeps theirs).
// Placed in a level's object group.
#include <vector>

#include "engine/Component.h"

namespace torvane {

class StartingWeapons : public engine::Behaviour {
  TORVANE_COMPONENT(StartingWeapons, engine::Behaviour)
 public:
  std::vector<int> weaponNumbers{1, 2};
  int drawnWeapon = 2;
  int reserveAmmo = -1;

  // Runs in the per-frame phase, which comes after every first-frame callback of the frame.
  void update() override;
  static void reflect(engine::TypeBuilder<StartingWeapons>& t);
};

}  // namespace torvane
