#pragma once
// The HUD's hit arrows: each time the player takes damage from an attacker, the arrow of the side
// the hit came from is switched on (each image hides itself again after a moment).
#include "engine/Component.h"

namespace engine {
class Image;
}

namespace torvane {

class DamageIndicator : public engine::Behaviour {
  TORVANE_COMPONENT(DamageIndicator, engine::Behaviour)
 public:
  static engine::Ref<DamageIndicator> instance;

  engine::Ref<engine::Image> frontHit;
  engine::Ref<engine::Image> backHit;
  engine::Ref<engine::Image> rightHit;
  engine::Ref<engine::Image> leftHit;

  // 1 front, 2 back, 3 right, 4 left; any other value changes nothing. Never hides an image.
  void ShowDamageDirection(int dir);

  void awake() override;
  void onEnable() override;
  static void reflect(engine::TypeBuilder<DamageIndicator>& t);
};

}  // namespace torvane
