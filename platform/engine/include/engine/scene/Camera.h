#pragma once
// A camera: lens, draw order among cameras and the part of the screen it draws into.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/scene/Rect.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
  TORVANE_COMPONENT(Camera, Behaviour)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras with a higher depth draw later, on top
  // Normalised to the screen with the origin at the bottom-left corner, like UI anchors: an inset
  // in the top-right corner is {0.7, 0.7, 0.3, 0.3}.
  Rect viewportRect{0, 0, 1, 1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};

  static void reflect(TypeBuilder<Camera>& t);

  // Active, enabled cameras in drawing order: by depth, then in creation order.
  static std::vector<Camera*> allEnabled(Engine& engine);
  // The enabled camera on an object tagged "MainCamera", else the first enabled one, else none.
  static Camera* main(Engine& engine);
  static Camera* main();

  // The viewport in pixels of a screen, origin top-left and Y down (as the window draws).
  Rect pixelRect(int screenWidth, int screenHeight) const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // Pixels on the application's screen (origin top-left, Y down) and, in z, the distance in front
  // of the camera along its forward axis (negative behind it).
  Vec3 worldToScreenPoint(Vec3 world) const;
};

}  // namespace engine

TORVANE_ENUM(engine::CameraClearFlags, {engine::CameraClearFlags::Skybox, "Skybox"},
             {engine::CameraClearFlags::SolidColor, "SolidColor"}, {engine::CameraClearFlags::Depth, "Depth"},
             {engine::CameraClearFlags::Nothing, "Nothing"})
