/*
 * Moves the view for zoom, recoil and death. setZoom(), kick() and sinkForDeath() only record what
 * is wanted; lateUpdate() eases towards it each frame and writes the whole local pose, starting
 * from the rest position taken in awake(). Any other local move of this transform is therefore
 * overwritten.
 */
#include "shooter/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/Camera.h"

namespace shooter {

namespace {
// The share of the way to a target that a speed of `speed` per second covers in `dt`.
float approach(float speed, double dt) { return 1.0f - std::exp(-speed * static_cast<float>(dt)); }
}  // namespace

void CameraControl::reflect(engine::TypeBuilder<CameraControl>& t) {
  t.field("weaponObj", &CameraControl::weaponObj);
  t.field("scopeOverlay", &CameraControl::scopeOverlay);
  t.field("normalFov", &CameraControl::normalFov);
  t.field("zoomSpeed", &CameraControl::zoomSpeed);
  t.field("kickReturnSpeed", &CameraControl::kickReturnSpeed);
  t.field("deathDrop", &CameraControl::deathDrop);
  t.field("deathRoll", &CameraControl::deathRoll);
  t.state("kickPitch", &CameraControl::kickPitch);
  t.op("SinkForDeath", &CameraControl::sinkForDeath);
}

void CameraControl::awake() {
  camera_ = getComponent<engine::Camera>();
  restPosition_ = transform().localPosition();
}

void CameraControl::setZoom(float fov, bool scoped) {
  zoomFov_ = fov;
  // A fov of zero or less means no zoom, so the overlay goes off even if scoped is true.
  if (scopeOverlay) scopeOverlay->setActive(scoped && fov > 0);
}

// Kicks add up while earlier ones are still dying down; the cap stops rapid ones from tipping the
// view past 20 degrees.
void CameraControl::kick(float degrees) { kickPitch = std::min(kickPitch + degrees, 20.0f); }

void CameraControl::sinkForDeath() {
  sinking_ = true;
  setZoom(0, false);
}

void CameraControl::lateUpdate() {
  const double dt = engine().deltaTime();
  if (camera_) {
    const float target = zoomFov_ > 0 ? zoomFov_ : normalFov;
    // Easing by an exponential share makes the motion independent of the frame rate: at a
    // zoomSpeed of 10, 0.1 seconds closes about 63% of the gap however many frames it is split
    // into.
    camera_->fieldOfView += (target - camera_->fieldOfView) * approach(zoomSpeed, dt);
  }
  kickPitch -= kickPitch * approach(kickReturnSpeed, dt);
  // Goes from 0 to 1 in half a second. Drop and roll both scale with it, so they end together.
  if (sinking_) sunk_ = std::min(1.0f, sunk_ + static_cast<float>(dt) * 2.0f);
  transform().setLocalPosition(restPosition_ - engine::Vec3(0, deathDrop * sunk_, 0));
  transform().setLocalEulerAngles({-kickPitch, 0, deathRoll * sunk_});
}

TORVANE_DEFINE_TYPE(CameraControl)

}  // namespace shooter
