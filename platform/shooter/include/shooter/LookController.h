#pragma once
// Mouse look, on the camera's parent: "Mouse X" turns the body (or this object) about the vertical
// axis, "Mouse Y" tips this object up and down. Both are limited, in degrees from the facing at the
// start: horizontally by `minimumX`..`maximumX` (limits of ±360 or wider turn freely through full
// circles), vertically by `minimumY`..`maximumY` (up is positive).
#include "engine/Component.h"

namespace shooter {

class LookController : public engine::Behaviour {
  TORVANE_COMPONENT(LookController, engine::Behaviour)
 public:
  float sensitivityX = 0.15f;  // degrees per pixel of pointer motion
  float sensitivityY = 0.15f;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -70;
  float maximumY = 70;
  bool invertY = false;
  // Turn by the pointer (and the stick) only while the game holds the pointer captured, so that
  // moving the pointer to a button never turns the view.
  bool onlyWhileCaptured = false;
  engine::Ref<engine::Transform> body;  // turned horizontally; none: this object turns both ways
  float yaw = 0;    // degrees from the starting facing, positive to the right
  float pitch = 0;  // degrees, positive up

  static void reflect(engine::TypeBuilder<LookController>& t);

  // Turns by the given degrees, within the limits.
  void Turn(float yawDegrees, float pitchDegrees);
  // Turns to look at a point, within the limits.
  void LookAt(engine::Vec3 point);
  bool turnsFreely() const { return minimumX <= -360 && maximumX >= 360; }

  void start() override;
  void update() override;

 private:
  engine::Transform& yawTransform() const;
  void apply();
  float limitYaw(float degrees) const;

  float baseYaw_ = 0;
  bool haveBase_ = false;
};

}  // namespace shooter
