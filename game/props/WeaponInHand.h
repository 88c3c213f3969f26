#pragma once
// Shows on a model only the weapon the player has selected for missions (the armory's rack of the
// carried weapon, a character holding the chosen gun): each time its object is switched on, and
// whenever the selection changes under it (`showSelected`), every object of `weapons` (one per
// loadout item, by index) is switched off and the selected one on. Without the progress holder
// nothing changes.
#include <vector>

#include "engine/Component.h"

namespace torvane {

class WeaponInHand : public engine::Behaviour {
  TORVANE_COMPONENT(WeaponInHand, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> weapons;

  void onEnable() override;
  void showSelected();
  static void reflect(engine::TypeBuilder<WeaponInHand>& t);
};

}  // namespace torvane
