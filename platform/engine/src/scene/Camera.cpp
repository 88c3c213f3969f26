/*
 * Chooses which cameras are active and maps world points to the screen. allEnabled supplies the
 * cameras in ascending depth, and main picks from that list. worldToScreenPoint chains the view
 * matrix, the projection and the pixel rectangle, so a change to any of these moves its results
 * too.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace engine {

TORVANE_DEFINE_TYPE(Camera)

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("viewportRect", &Camera::viewportRect)
      .field("clearFlags", &Camera::clearFlags)
      .field("clearColor", &Camera::clearColor);
}

std::vector<Camera*> Camera::allEnabled(Engine& engine) {
  std::vector<Camera*> cameras;
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && !c->isDestroyPending()) cameras.push_back(c);
  // A stable sort keeps cameras of equal depth in the order they were found.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Camera* Camera::main(Engine& engine) {
  const auto cameras = allEnabled(engine);
  for (Camera* c : cameras)
    if (c->compareTag("MainCamera")) return c;
  // Without a tagged camera, the one with the lowest depth stands in.
  return cameras.empty() ? nullptr : cameras.front();
}

Camera* Camera::main() { return main(Engine::current()); }

Rect Camera::pixelRect(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  const Rect& v = viewportRect;
  // The viewport measures y from the bottom, pixels from the top: y 0 and height 0.5 on a
  // 600-pixel screen start at pixel 300.
  return {v.x * w, (1 - v.y - v.height) * h, v.width * w, v.height * h};
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Undoes the camera's position first, then its rotation; its scale is left out, so scaling the
  // object doesn't distort the view.
  return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // Left-handed: the camera looks along +Z, as every object's forward does.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Application& app = engine().application();
  const Rect pixels = pixelRect(app.screenWidth, app.screenHeight);
  const float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
  const Vec4 view = viewMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix(aspect) * view;
  // Avoids dividing by zero for a point level with the camera. Points behind it still get
  // coordinates, so callers must check that the returned z is positive.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc{clip.x / w, clip.y / w};
  return {pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.width, pixels.y + (0.5f - ndc.y * 0.5f) * pixels.height, view.z};
}

}  // namespace engine
