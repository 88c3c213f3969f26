/*
 * onEnable records the object's local position and the shake's length. While time is left, update
 * places the object at a fresh random offset from that position and counts down. The first frame
 * with none left puts the object back, disables the component and refills the duration.
 */
#include "mission/CameraShake.h"

#include "engine/Engine.h"

namespace torvane {

void CameraShake::onEnable() {
  camTransform.reset(&transform());
  originalPos = camTransform->localPosition();
  tempDuration = shakeDuration;
}

void CameraShake::update() {
  if (shakeDuration > 0) {
    // Measured from the recorded position, not the current one, so the offsets cannot add up into
    // a drift.
    camTransform->setLocalPosition(originalPos + randomInsideUnitSphere() * shakeAmount);
    shakeDuration -= static_cast<float>(engine().deltaTime()) * decreaseFactor;
    return;
  }
  shakeDuration = 0;
  camTransform->setLocalPosition(originalPos);
  setEnabled(false);
  // The next switch-on shakes for as long again.
  shakeDuration = tempDuration;
}

// Uniform in the ball, from the game's one random source.
engine::Vec3 CameraShake::randomInsideUnitSphere() {
  engine::Random& random = engine().random();
  for (;;) {
    const engine::Vec3 p{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
    // A point such as (0.9, 0.9, 0) has squared length 1.62, outside the ball, and is drawn again.
    if (glm::dot(p, p) <= 1) return p;
  }
}

void CameraShake::reflect(engine::TypeBuilder<CameraShake>& t) {
  t.field("camTransform", &CameraShake::camTransform);
  t.field("shakeDuration", &CameraShake::shakeDuration);
  t.field("shakeAmount", &CameraShake::shakeAmount);
  t.field("decreaseFactor", &CameraShake::decreaseFactor);
  t.state("tempDuration", &CameraShake::tempDuration);
  t.state("originalPos", &CameraShake::originalPos);
}

TORVANE_DEFINE_TYPE(CameraShake)

}  // namespace torvane
