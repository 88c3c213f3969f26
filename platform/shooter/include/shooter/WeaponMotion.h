#pragma once
// Moves a first-person weapon's model with what the weapon does: "Draw" when it is taken out,
// "Fire" (the kick and the muzzle flash) on every shot, "Reload" stretched over the weapon's reload
// time, "Idle" otherwise. Sits on the model's object below the weapon.
//
// While the weapon aims, the model slides from where the weapon holder carries it at the hip to the
// sight line: centred under the camera, `aimHeight` metres below the eye and pointing straight ahead,
// over `aimSeconds` of game time (and back again when aiming ends). A scoped weapon stays where it
// is: its aimed view is the scope's.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/scene/ModelRenderer.h"

namespace shooter {

class WeaponBehaviour;

class WeaponMotion : public engine::Behaviour {
  TORVANE_COMPONENT(WeaponMotion, engine::Behaviour)
 public:
  float aimSeconds = 0.15f;  // from the hip to the sights
  float aimHeight = 0.08f;   // metres the model's origin sits below the eye line when aimed
  float aimBlend = 0;        // 0 at the hip, 1 on the sights

  static void reflect(engine::TypeBuilder<WeaponMotion>& t);

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void play(const char* clip, float seconds = 0);
  void followAim(bool aiming);

  engine::Vec3 hipPosition_{0, 0, 0};
  engine::Quat hipRotation_{1, 0, 0, 0};

  int shotsSeen_ = 0;
  bool reloadingSeen_ = false;
};

}  // namespace shooter
