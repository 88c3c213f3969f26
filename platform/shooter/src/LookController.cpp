/*
 * Turns mouse movement into yaw and pitch, limits both and writes them to the transforms. Turn()
 * and LookAt() change the stored angles and finish in apply(). Yaw is counted from the heading
 * found in start(), so its limits are relative to how the object was first placed. With a body
 * set, the body takes the yaw and this object the pitch; otherwise this object takes both.
 */
#include "shooter/LookController.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace shooter {

namespace {
// Maps to the range from -180 up to, but not including, 180: 190 becomes -170. fmod keeps the sign
// of its input, hence the correction: -190 gives -10, then 350, and finally 170.
float wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}
}  // namespace

void LookController::reflect(engine::TypeBuilder<LookController>& t) {
  t.field("sensitivityX", &LookController::sensitivityX);
  t.field("sensitivityY", &LookController::sensitivityY);
  t.field("minimumX", &LookController::minimumX);
  t.field("maximumX", &LookController::maximumX);
  t.field("minimumY", &LookController::minimumY);
  t.field("maximumY", &LookController::maximumY);
  t.field("invertY", &LookController::invertY);
  t.field("onlyWhileCaptured", &LookController::onlyWhileCaptured);
  t.field("body", &LookController::body);
  t.state("yaw", &LookController::yaw);
  t.state("pitch", &LookController::pitch);
}

engine::Transform& LookController::yawTransform() const { return body ? *body : transform(); }

void LookController::start() {
  baseYaw_ = yawTransform().eulerAngles().y;
  haveBase_ = true;
}

float LookController::limitYaw(float degrees) const {
  return turnsFreely() ? wrap180(degrees) : std::clamp(degrees, minimumX, maximumX);
}

void LookController::Turn(float yawDegrees, float pitchDegrees) {
  // Other code may turn the view before start() has run; without the base heading, yaw would be
  // counted from zero and the object would snap round.
  if (!haveBase_) start();
  yaw = limitYaw(yaw + yawDegrees);
  pitch = std::clamp(pitch + pitchDegrees, minimumY, maximumY);
  apply();
}

void LookController::LookAt(engine::Vec3 point) {
  if (!haveBase_) start();
  const engine::Vec3 d = point - transform().position();
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // A point at this very spot gives no direction, so the look stays as it is.
  if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return;
  // atan2(x, z) is a world heading with zero along +Z, so the base is taken off. Wrapping before
  // the limit matters: a heading of 170 with a base of -170 gives 340, which is really a turn of
  // -20.
  yaw = limitYaw(wrap180(glm::degrees(std::atan2(d.x, d.z)) - baseYaw_));
  pitch = std::clamp(glm::degrees(std::atan2(d.y, flat)), minimumY, maximumY);
  apply();
}

// Written only when the look changes, so that game code may turn the body itself in between.
void LookController::update() {
  if (onlyWhileCaptured && !engine().application().cursorLocked) return;
  const engine::Input& input = engine().input();
  const float dx = input.getAxis("Mouse X") * sensitivityX;
  const float dy = input.getAxis("Mouse Y") * sensitivityY * (invertY ? 1.0f : -1.0f);
  if (dx != 0 || dy != 0) Turn(dx, dy);
}

// Pitch is stored positive for upwards, as LookAt() computes it, and is negated for the rotation
// about x.
void LookController::apply() {
  if (body) {
    body->setEulerAngles({0, baseYaw_ + yaw, 0});
    transform().setLocalEulerAngles({-pitch, 0, 0});
  } else {
    transform().setLocalEulerAngles({-pitch, baseYaw_ + yaw, 0});
  }
}

TORVANE_DEFINE_TYPE(LookController)

}  // namespace shooter
