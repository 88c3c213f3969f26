#pragma once
// Shakes its object about its resting place for a while each time it is switched on, then puts it
// back and switches itself off (on the player's body, set off by a bomb's explosion).
#include "engine/Component.h"

namespace torvane {

class CameraShake : public engine::Behaviour {
  TORVANE_COMPONENT(CameraShake, engine::Behaviour)
 public:
  engine::Ref<engine::Transform> camTransform;  // this object's own, taken when switched on
  float shakeDuration = 0;                      // seconds of shaking left
  float shakeAmount = 0.7f;                     // radius of the random offset
  float decreaseFactor = 1.0f;                  // seconds counted down per second
  float tempDuration = 0;                       // the duration the next shake starts with
  engine::Vec3 originalPos{0, 0, 0};            // local position before the shake

  void onEnable() override;
  void update() override;
  static void reflect(engine::TypeBuilder<CameraShake>& t);

 private:
  engine::Vec3 randomInsideUnitSphere();
};

}  // namespace torvane
