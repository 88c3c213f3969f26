/*
 * Turns camera and light settings into the matrices, pixel rects and planes used for drawing and
 * culling. makeView builds a View whose limited clip distances, axes and aspect fitShadow then
 * works from, so the shadow volume follows the view as drawn. Frustum takes its planes from a
 * combined matrix, and worldBounds gives spheres in the world space those planes are tested in.
 */
#include "ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace render::detail {
namespace {

constexpr float kCasterMargin = 60;  // casters this far beyond the view's slice, towards the light, still cast

}  // namespace

PixelRect viewportPixels(const Rect& normalised, int targetWidth, int targetHeight) {
  const auto w = static_cast<float>(targetWidth);
  const auto h = static_cast<float>(targetHeight);
  const int left = std::clamp(static_cast<int>(std::lround(normalised.x * w)), 0, targetWidth);
  // Edges are rounded, not the width, so neighbouring viewports meet without a gap. Two halves of
  // a 101 pixel target share the edge at 51 and are 51 and 50 wide.
  const int right = std::clamp(static_cast<int>(std::lround((normalised.x + normalised.width) * w)), left, targetWidth);
  const int top = std::clamp(static_cast<int>(std::lround(normalised.y * h)), 0, targetHeight);
  const int bottom = std::clamp(static_cast<int>(std::lround((normalised.y + normalised.height) * h)), top, targetHeight);
  // Flips from a top-left to a bottom-left origin: the top half of a 100 pixel target starts at y
  // 50.
  return {left, targetHeight - bottom, right - left, bottom - top};
}

View makeView(const Camera& camera, int targetWidth, int targetHeight) {
  View view;
  view.pixels = viewportPixels(camera.viewport, targetWidth, targetHeight);
  const glm::quat rotation = glm::normalize(camera.rotation);
  view.position = camera.position;
  view.right = rotation * Vec3(1, 0, 0);
  view.up = rotation * Vec3(0, 1, 0);
  view.forward = rotation * Vec3(0, 0, 1);
  view.nearClip = std::max(camera.nearClip, 1e-3f);
  // The projection divides by far minus near, so the two must differ.
  view.farClip = std::max(camera.farClip, view.nearClip * 1.001f);
  view.aspect = view.pixels.height > 0 ? static_cast<float>(view.pixels.width) / static_cast<float>(view.pixels.height) : 1;
  const float fov = glm::radians(std::clamp(camera.fieldOfViewDegrees, 1.0f, 179.0f));
  view.tanHalfFovY = std::tan(fov * 0.5f);
  const glm::mat4 world = glm::translate(glm::mat4(1), camera.position) * glm::mat4_cast(rotation);
  const glm::mat4 projection = glm::perspectiveLH_NO(fov, view.aspect, view.nearClip, view.farClip);
  view.viewProjection = projection * glm::inverse(world);
  return view;
}

Frustum::Frustum(const glm::mat4& m) {
  const glm::mat4 t = glm::transpose(m);  // rows of m
  // A point is inside when its clip x, y and z lie between -w and w. Each sum or difference of
  // rows is one of those tests, in the order left, right, bottom, top, near, far.
  const glm::vec4 planesFromRows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Unit normals make the plane equation a distance in world units, which touchesSphere compares
  // with the radius.
  for (int i = 0; i < 6; ++i) planes[i] = planesFromRows[i] / glm::length(glm::vec3(planesFromRows[i]));
}

bool Frustum::touchesSphere(Vec3 centre, float radius) const {
  // A sphere just off a corner can pass all six tests, so true means only that it may be visible.
  for (const glm::vec4& plane : planes)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}

void worldBounds(const glm::mat4& world, Vec3 centre, float radius, Vec3& worldCentre, float& worldRadius) {
  worldCentre = Vec3(world * glm::vec4(centre, 1));
  // The largest axis scale keeps the sphere big enough under uneven scaling: scales 1, 2 and 3
  // triple the radius.
  const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
  worldRadius = radius * scale;
}

ShadowFrame fitShadow(const View& view, Vec3 lightDirection, float distance, int mapSize) {
  const Vec3 light = glm::normalize(lightDirection);
  const float depth = std::min(distance, view.farClip);
  // The sphere around the slice [near, depth] of the frustum: a fixed size however the camera turns.
  const float farHalfHeight = depth * view.tanHalfFovY;
  // Far corners are the slice's furthest points from a centre at half depth, so a sphere reaching
  // one holds them all.
  const Vec3 farCorner = view.forward * depth + view.up * farHalfHeight + view.right * farHalfHeight * view.aspect;
  const Vec3 centreOffset = view.forward * (depth * 0.5f);
  const float radius = glm::length(farCorner - centreOffset);
  const Vec3 centre = view.position + centreOffset;

  // lookAt needs an up vector that is not parallel to the light, so a nearly vertical light uses
  // Z.
  const Vec3 up = std::abs(light.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAtLH(centre - light * (radius + kCasterMargin), centre, up);
  const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2 * radius + kCasterMargin);
  glm::mat4 lightViewProjection = projection * lightView;

  // Snap the world origin to a texel so the map slides in whole texels.
  const float half = static_cast<float>(mapSize) * 0.5f;
  const glm::vec4 origin = lightViewProjection * glm::vec4(0, 0, 0, 1);
  // Clip space is 2 wide, so one unit is half the map. With a 2048 map, an origin at 0.3 is 307.2
  // texels and moves back by 0.2.
  const glm::vec2 texels = glm::vec2(origin) * half;
  const glm::vec2 snap = (glm::round(texels) - texels) / half;
  lightViewProjection[3][0] += snap.x;
  lightViewProjection[3][1] += snap.y;
  return {lightViewProjection, 2 * radius / static_cast<float>(mapSize)};
}

}  // namespace render::detail
