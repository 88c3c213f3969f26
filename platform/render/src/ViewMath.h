#pragma once
// Camera and light matrices. The world is left-handed (Y up, +Z forward), so views look down +Z
// and the projection is the left-handed one; clip depth runs −1 (near) .. 1 (far), as GL expects.
#include "render/DrawList.h"

#include <glm/glm.hpp>

namespace render::detail {

// A viewport in GL's pixel terms: origin at the bottom-left of the target.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct View {
  PixelRect pixels;
  Vec3 position{0};
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  float tanHalfFovY = 0.5f;
  float aspect = 1;
  float nearClip = 0.3f, farClip = 1000;
  glm::mat4 viewProjection{1};
};

PixelRect viewportPixels(const Rect& normalised, int targetWidth, int targetHeight);
View makeView(const Camera& camera, int targetWidth, int targetHeight);

// The six planes of a view volume (xyz: inward normal, w: offset), for culling.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& viewProjection);
  bool touchesSphere(Vec3 centre, float radius) const;
};

// A sphere holding the mesh bounds (`centre`, `radius` in its own space) after `world`.
void worldBounds(const glm::mat4& world, Vec3 centre, float radius, Vec3& worldCentre, float& worldRadius);

struct ShadowFrame {
  glm::mat4 lightViewProjection{1};
  float texelWorldSize = 0;  // world units covered by one shadow-map texel
};

// An orthographic light view holding the part of the camera's frustum within `distance`, moved in
// whole texels so shadow edges do not crawl as the camera moves.
ShadowFrame fitShadow(const View& view, Vec3 lightDirection, float distance, int mapSize);

}  // namespace render::detail
