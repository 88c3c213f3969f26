#pragma once
// Moves a first-person weapon's model with what the weapon does: "Draw" when it is taken out,
// "Fire" (the kick and the muzzle flash) on every shot, "Reload" stretched over the weapon's reload
// time, "Idle" otherwise. Sits on the model's object below the weapon.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/scene/ModelRenderer.h"

namespace shooter {

class WeaponBehaviour;

class WeaponMotion : public engine::Behaviour {
  TORVANE_COMPONENT(WeaponMotion, engine::Behaviour)
 public:
  static void reflect(engine::TypeBuilder<WeaponMotion>& t);

  void onEnable() override;
  void update() override;

 private:
  void play(const char* clip, float seconds = 0);

  int shotsSeen_ = 0;
  bool reloadingSeen_ = false;
};

}  // namespace shooter
