#pragma once
// Vector types of the engine: GLM, with Y up, +Z forward and +X right.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace axes {
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 right{1, 0, 0};
}  // namespace axes

// Euler angles in degrees, applied about Z, then X, then Y (roll, pitch, yaw), so that yaw turns
// about the world's vertical axis and pitch about the turned right axis.
Quat quatFromEuler(Vec3 degrees);
Vec3 eulerFromQuat(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// A rotation whose forward is `forward` and whose up is as close as possible to `up`.
Quat lookRotation(Vec3 forward, Vec3 up = axes::up);

}  // namespace engine
