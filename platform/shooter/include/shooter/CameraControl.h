#pragma once
// The first-person camera's own motion, on the main camera: zoom for aiming and scopes, the kick of
// shots and hits, and the sink to the ground when the player dies. It also names the player's
// weapon holder, the object that carries the weapon inventory.
#include "engine/Component.h"

namespace engine {
class Camera;
}

namespace shooter {

class CameraControl : public engine::Behaviour {
  TORVANE_COMPONENT(CameraControl, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> weaponObj;     // the weapon holder (carries PlayerWeapons)
  engine::Ref<engine::GameObject> scopeOverlay;  // shown while looking through a scope
  float normalFov = 60;
  float zoomSpeed = 10;        // how fast the view reaches its zoom (per second, exponential)
  float kickReturnSpeed = 8;   // how fast a kick settles (per second, exponential)
  float deathDrop = 1.2f;      // metres the view sinks when the player dies
  float deathRoll = 70;        // degrees the view tips over
  float kickPitch = 0;         // degrees the view is kicked up now

  static void reflect(engine::TypeBuilder<CameraControl>& t);

  // Zooms to `fov` degrees (0: back to `normalFov`), with or without the scope overlay.
  void setZoom(float fov, bool scoped);
  void kick(float degrees);
  void sinkForDeath();
  float zoomFov() const { return zoomFov_; }

  void awake() override;
  void lateUpdate() override;

 private:
  engine::Camera* camera_ = nullptr;
  float zoomFov_ = 0;
  bool sinking_ = false;
  float sunk_ = 0;  // 0..1 of the way down
  engine::Vec3 restPosition_{0, 0, 0};
};

}  // namespace shooter
