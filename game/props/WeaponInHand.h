#pragma once
// Shows on a model only the weapon the player has selected for missions (the armory's rack of the
// carried weapon, a character holding the chosen gun): each time its object is switched on, and
// whenever the selection changes under it (`showSelected`), every object of `weapons` (one per
// loadout item, by index) is switched off and the selected one on. Without the progress holder
// nothing changes.
//
// With a `holder` model and a `joint` of its rig, the object follows that joint every frame (a
// soldier's right hand through its idle sway), so the weapons below it stay in the hand.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class ModelRenderer;
}

namespace torvane {

class WeaponInHand : public engine::Behaviour {
  TORVANE_COMPONENT(WeaponInHand, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> weapons;
  engine::Ref<engine::ModelRenderer> holder;
  std::string joint;

  void onEnable() override;
  void lateUpdate() override;
  void showSelected();
  static void reflect(engine::TypeBuilder<WeaponInHand>& t);
};

}  // namespace torvane
