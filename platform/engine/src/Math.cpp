/*
 * Converts between Euler angles in degrees and quaternions, and builds a rotation that faces a
 * direction. quatFromEuler and eulerFromQuat rely on the same Y * X * Z order, so neither can
 * change it alone.
 */
#include "engine/Math.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign of its input, so -90 arrives here as -90 and leaves as 270.
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;  // keep 360 from showing up through rounding
  return d;
}
}  // namespace

Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat quatFromEuler(Vec3 d) {
  return angleAxis(d.y, axes::up) * angleAxis(d.x, axes::right) * angleAxis(d.z, axes::forward);
}

Vec3 eulerFromQuat(Quat q) {
  q = glm::normalize(q);
  // Rotation matrix of Y * X * Z; pitch comes from the forward axis' vertical component.
  const float sinPitch = -2.0f * (q.y * q.z - q.w * q.x);
  float pitch, yaw, roll;
  // Near ±90 degrees of pitch, yaw and roll turn about the same axis and can't be told apart, so
  // yaw takes the whole turn. This branch also keeps a sine rounded past 1 away from asin.
  if (std::fabs(sinPitch) >= 0.99999f) {
    pitch = std::copysign(90.0f, sinPitch);
    yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
    roll = 0;
  } else {
    pitch = std::asin(sinPitch) * kRadToDeg;
    yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(axes::forward, f);  // looking straight up or down
  // Reached when forward, up and axes::forward are all parallel, which leaves both cross products
  // empty.
  if (glm::length(r) < 1e-6f) r = axes::right;
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
