#pragma once
// Placed in a level's object group for missions with limited ammunition: once the mission
// controller has armed the player (on its first frame), every gun the player carries gets the
// level table's `totalAmmo` as its reserve (the shop's guns) instead of the usual full supply. The reserve running
// out is then the mission's out-of-ammunition loss.
#include "engine/Component.h"

namespace torvane {

class LevelAmmoSupply : public engine::Behaviour {
  TORVANE_COMPONENT(LevelAmmoSupply, engine::Behaviour)
 public:
  // Runs in the per-frame phase, which comes after every first-frame callback of the frame.
  void update() override;
  static void reflect(engine::TypeBuilder<LevelAmmoSupply>& t);
};

}  // namespace torvane
