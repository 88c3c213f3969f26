#pragma once
// The bullet camera: a second camera that follows a sniper shot to its target. Its object is off
// until a shot is followed; then it is switched on, `Hooks::bulletCameraStarted` is told (the game
// slows time down; the framework leaves the time scale alone), a bullet model flies from the muzzle
// to the hit point at `bulletSpeed` of game time with the camera riding behind it, the hit lands as
// the bullet arrives, the camera lingers `lingerSeconds` on the target, and it switches off again
// with `Hooks::bulletCameraEnded`.
#include <functional>

#include "engine/Component.h"

namespace shooter {

class BulletCamera : public engine::Behaviour {
  TORVANE_COMPONENT(BulletCamera, engine::Behaviour)
 public:
  float bulletSpeed = 70;      // metres per second of game time
  float followDistance = 1.2f;
  float sideOffset = 0.25f;
  float heightOffset = 0.12f;
  float lingerSeconds = 1.2f;
  engine::Ref<engine::GameObject> bullet;  // the model that flies
  bool following = false;
  float elapsed = 0;

  static void reflect(engine::TypeBuilder<BulletCamera>& t);
  // The scene's bullet camera, switched on or not.
  static BulletCamera* find(engine::Engine& engine);

  bool busy() const { return following; }
  // Follows a bullet from `from` to `to`; `onArrive` runs as it gets there. False while busy.
  bool follow(engine::Vec3 from, engine::Vec3 to, std::function<void()> onArrive);
  float flightSeconds() const { return flight_; }

  void update() override;

 private:
  void place(float progress);
  void finish();

  engine::Vec3 from_{0, 0, 0}, to_{0, 0, 1};
  float flight_ = 0;
  bool arrived_ = false;
  std::function<void()> onArrive_;
};

}  // namespace shooter
