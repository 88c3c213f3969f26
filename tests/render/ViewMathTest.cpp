/*
 * Checks camera matrices, viewport conversion, sphere culling and shadow fitting against values
 * worked out by hand, without drawing anything. The view from makeView feeds the projection,
 * frustum and shadow checks, so an error in it can show up in several tests. The expectations fix
 * the conventions: an unrotated camera looks along +Z with Y up, and depth runs from -1 at the
 * near plane to 1 at the far plane.
 */
#include "ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace render::detail {
namespace {

// Divides by w to get from clip space to the -1..1 cube. The points passed here lie in front of
// the camera, where w is positive; behind it the signs would flip.
glm::vec3 toNdc(const View& view, Vec3 world) {
  const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1);
  return glm::vec3(clip) / clip.w;
}

TEST(ViewMath, CameraLooksAlongItsForwardAndClipsAtItsPlanes) {
  Camera camera;
  camera.position = {1, 2, 3};
  // A quarter turn about Y takes +Z to +X and +X to -Z, which gives the forward and right vectors
  // expected below.
  camera.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));  // turned to face +X
  camera.nearClip = 0.5f;
  camera.farClip = 40;
  const View view = makeView(camera, 200, 100);
  EXPECT_NEAR(glm::distance(view.forward, Vec3(1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(view.right, Vec3(0, 0, -1)), 0, 1e-5f);

  const Vec3 ahead = toNdc(view, camera.position + Vec3(10, 0, 0));
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_NEAR(toNdc(view, camera.position + Vec3(40, 0, 0)).z, 1, 1e-4f);    // on the far plane
  EXPECT_GT(toNdc(view, camera.position + Vec3(41, 0, 0)).z, 1);             // beyond: clipped
  EXPECT_NEAR(toNdc(view, camera.position + Vec3(0.5f, 0, 0)).z, -1, 1e-4f);  // on the near plane
  EXPECT_GT(toNdc(view, camera.position + Vec3(10, 0, -1)).x, 0);  // the camera's right is on screen right
  EXPECT_GT(toNdc(view, camera.position + Vec3(10, 1, 0)).y, 0);   // up is up
}

TEST(ViewMath, NormalisedViewportsBecomeBottomUpPixels) {
  struct Case {
    Rect normalised;
    PixelRect expected;
  };
  const Case cases[] = {
      {{0, 0, 1, 1}, {0, 0, 640, 480}},
      {{0.75f, 0, 0.25f, 0.25f}, {480, 360, 160, 120}},  // top-right corner
      {{0, 0.5f, 0.5f, 0.5f}, {0, 0, 320, 240}},         // bottom-left quarter
      {{0.9f, 0.9f, 0.5f, 0.5f}, {576, 0, 64, 48}},      // clamped to the target
  };
  for (const Case& c : cases) {
    // Input rects count y from the top and the result counts it from the bottom: the top-right
    // corner case has y = 480 - 0 - 120 = 360. In the last case x starts at 576, and only 64 of
    // the 320 pixels asked for remain.
    const PixelRect p = viewportPixels(c.normalised, 640, 480);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

TEST(ViewMath, FrustumKeepsSpheresThatTouchIt) {
  Camera camera;
  camera.farClip = 50;
  const View view = makeView(camera, 100, 100);
  const Frustum frustum(view.viewProjection);
  EXPECT_TRUE(frustum.touchesSphere({0, 0, 10}, 0.5f));
  EXPECT_FALSE(frustum.touchesSphere({0, 0, -5}, 1));     // behind
  EXPECT_FALSE(frustum.touchesSphere({0, 0, 60}, 5));     // past the far plane
  // The nearest point is at 53 - 5 = 48, inside the far plane at 50; the sphere before it comes no
  // nearer than 55.
  EXPECT_TRUE(frustum.touchesSphere({0, 0, 53}, 5));      // reaches back over it
  EXPECT_FALSE(frustum.touchesSphere({30, 0, 10}, 1));    // off to the side
}

TEST(ViewMath, WorldBoundsFollowTranslationAndLargestScale) {
  // The scale applies before the translation: 0, 1, 0 becomes 0, 3, 0 and then 5, 3, 0. The radius
  // grows by the largest factor, 0.5 * 3 = 1.5, so the sphere still encloses a shape stretched
  // along any axis.
  const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1), Vec3(5, 0, 0)), Vec3(1, 3, 2));
  Vec3 centre;
  float radius = 0;
  worldBounds(world, {0, 1, 0}, 0.5f, centre, radius);
  EXPECT_EQ(centre, Vec3(5, 3, 0));
  EXPECT_FLOAT_EQ(radius, 1.5f);
}

TEST(ViewMath, ShadowFrameHoldsTheNearViewAndSnapsToTexels) {
  Camera camera;
  camera.farClip = 1000;
  const View view = makeView(camera, 160, 90);
  const ShadowFrame shadow = fitShadow(view, {0.3f, -1, 0.2f}, 30, 1024);
  for (const Vec3 p : {Vec3(0, 0, 1), Vec3(0, 0, 29), Vec3(8, 4, 15)}) {
    const glm::vec4 clip = shadow.lightViewProjection * glm::vec4(p, 1);
    EXPECT_LE(std::abs(clip.x), 1) << p.z;
    EXPECT_LE(std::abs(clip.y), 1) << p.z;
    EXPECT_GT(clip.z, -1);
    EXPECT_LT(clip.z, 1);
  }
  // Moving the camera a fraction of a texel moves the map by whole texels only.
  Camera moved = camera;
  moved.position.x += shadow.texelWorldSize * 0.3f;
  const ShadowFrame after = fitShadow(makeView(moved, 160, 90), {0.3f, -1, 0.2f}, 30, 1024);
  const glm::vec4 origin = after.lightViewProjection * glm::vec4(0, 0, 0, 1);
  // Clip space is 2 wide over 1024 texels, so one unit is 512 texels. A fixed world point must
  // stay on a whole texel, or shadow edges would shimmer as the camera moves.
  const float texels = origin.x * 512;
  EXPECT_NEAR(texels, std::round(texels), 1e-2f);
}

}  // namespace
}  // namespace render::detail
