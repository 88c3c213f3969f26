#pragma once
// Placed in a level's object group for a level fought with particular weapons (the archery range
// with the bow alone): once the mission controller has armed the player from the owned weapons (on
// its first frame), the player carries exactly the listed framework slots, hands, knife and
// grenades included, and has the first of them in hand.
#include <vector>

#include "engine/Component.h"

namespace torvane {

class LevelWeapons : public engine::Behaviour {
  TORVANE_COMPONENT(LevelWeapons, engine::Behaviour)
 public:
  std::vector<int> weaponSlots;  // framework slots: 0 hands, 1 knife, 2 pistol … 6 bow, 7 grenades

  // Runs in the per-frame phase, which comes after every first-frame callback of the frame; put it
  // before a LevelAmmoSupply, which then supplies the weapons left.
  void update() override;
  static void reflect(engine::TypeBuilder<LevelWeapons>& t);
};

}  // namespace torvane
