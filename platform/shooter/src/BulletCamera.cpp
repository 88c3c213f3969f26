/*
 * Flies a camera behind a bullet from one point to another and runs a callback when it arrives.
 * follow starts the flight, update advances it each frame through place, and finish switches the
 * object off after a linger at the target. One flight runs at a time, guarded by `following`.
 */
#include "shooter/BulletCamera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "shooter/Hooks.h"

namespace shooter {

using engine::Vec3;

void BulletCamera::reflect(engine::TypeBuilder<BulletCamera>& t) {
  t.field("bulletSpeed", &BulletCamera::bulletSpeed);
  t.field("followDistance", &BulletCamera::followDistance);
  t.field("sideOffset", &BulletCamera::sideOffset);
  t.field("heightOffset", &BulletCamera::heightOffset);
  t.field("lingerSeconds", &BulletCamera::lingerSeconds);
  t.field("bullet", &BulletCamera::bullet);
  t.state("following", &BulletCamera::following);
  t.state("elapsed", &BulletCamera::elapsed);
}

BulletCamera* BulletCamera::find(engine::Engine& engine) { return engine.findObjectOfType<BulletCamera>(true); }

// On false the callback is not kept, so the caller must land the hit itself. Points closer than
// 0.001 are refused because place needs a direction between them.
bool BulletCamera::follow(Vec3 from, Vec3 to, std::function<void()> onArrive) {
  if (following || glm::length(to - from) < 1e-3f) return false;
  from_ = from;
  to_ = to;
  // Speeds below 1 count as 1, so 50 units take 0.5 seconds at speed 100 and 50 seconds at speed
  // 0.
  flight_ = glm::length(to - from) / std::max(bulletSpeed, 1.0f);
  elapsed = 0;
  arrived_ = false;
  following = true;
  onArrive_ = std::move(onArrive);
  gameObject().setActive(true);
  if (bullet) bullet->setActive(true);
  place(0);
  Hooks::of(engine()).bulletCameraStarted.emit(*this);
  return true;
}

void BulletCamera::update() {
  if (!following) return;
  elapsed += static_cast<float>(engine().deltaTime());
  place(flight_ > 0 ? std::min(1.0f, elapsed / flight_) : 1.0f);
  if (!arrived_ && elapsed >= flight_) {
    arrived_ = true;
    if (bullet) bullet->setActive(false);
    // Emptied before the call, so the landing runs once. `following` is still true here, so a new
    // follow from inside the callback is refused.
    auto landing = std::move(onArrive_);
    onArrive_ = nullptr;
    if (landing) landing();
  }
  if (elapsed >= flight_ + lingerSeconds) finish();
}

void BulletCamera::place(float progress) {
  const Vec3 direction = glm::normalize(to_ - from_);
  const Vec3 at = from_ + (to_ - from_) * progress;
  if (bullet) bullet->transform().setPositionAndRotation(at, engine::lookRotation(direction));
  Vec3 side = glm::cross(engine::axes::up, direction);
  // A vertical flight has no sideways cross product to normalise.
  side = glm::length(side) > 1e-5f ? glm::normalize(side) : engine::axes::right;
  const Vec3 eye = at - direction * followDistance + side * sideOffset + engine::axes::up * heightOffset;
  transform().setPositionAndRotation(eye, engine::lookRotation(at - eye));
}

// The state is cleared before the signal, so a listener can start the next follow.
void BulletCamera::finish() {
  following = false;
  gameObject().setActive(false);
  Hooks::of(engine()).bulletCameraEnded.emit(*this);
}

TORVANE_DEFINE_TYPE(BulletCamera)

}  // namespace shooter
