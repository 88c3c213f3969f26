// A scene drawn offscreen through the scene drawer: a scroll view's content is drawn only inside its
// masked viewport, and a world-space canvas is drawn where its object stands, the right way up,
// hidden by what stands in front of it. Skips where no display can be had.
#include <gtest/gtest.h>

#include "OffscreenView.h"
#include "engine/TempContent.h"
#include "render/VirtualDisplay.h"


namespace {

constexpr int kWidth = 640, kHeight = 360;

// A black view from the origin along +Z; a 200 × 100 masked viewport at (100, 100) of the canvas
// (screen rows 160 to 260) over red content reaching 100 units above and below it; a 1 m canvas
// 5 m ahead, facing the camera, its left half green and its top fifth blue; a wall out of sight.
constexpr const char* kScene = R"([
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [
    {"type": "Camera", "fields": {"clearFlags": "SolidColor", "clearColor": [0, 0, 0, 1], "farClipPlane": 100}}]},
  {"id": "wall", "name": "Wall", "position": [30, 0, 3], "scale": [3, 3, 0.2], "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "box", "color": [1, 1, 1, 1]}}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": "view", "name": "View", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}},
    {"type": "RectMask"},
    {"type": "ScrollRect", "fields": {"content": "content", "horizontal": false}}]},
  {"id": "content", "name": "Content", "parent": "view", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 100], "sizeDelta": [0, 300]}},
    {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}]},
  {"id": "bar", "name": "Bar", "scale": [0.01, 0.01, 0.01], "components": [
    {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "followTarget": "anchor", "faceCamera": true}},
    {"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}}]},
  {"id": "fill", "name": "Fill", "parent": "bar", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Image", "fields": {"color": [0, 1, 0, 1], "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}}]},
  {"id": "top", "name": "Top", "parent": "bar", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0.8], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Image", "fields": {"color": [0, 0, 1, 1]}}]},
  {"id": "anchor", "name": "Anchor", "position": [0, 0, 5]}
])";

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb at(const render::Image& image, int x, int y) {
  const std::uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

}  // namespace

TEST(MaskedAndWorldUi, MaskedContentAndWorldCanvasesDrawWhereTheyBelong) {
  const auto display = render::ensureDisplay();
  if (!display.available) GTEST_SKIP() << "no display for drawing: " << display.message;
  frontendtest::OffscreenView view(kWidth, kHeight);

  enginetest::TempContent content;
  content.scene("Ui", kScene);
  auto engine = content.engine();
  ASSERT_TRUE(engine->loadSceneNow("Ui"));
  auto frame = [&] {
    engine->runFrames(1);
    return view.draw(*engine);
  };

  const render::Image shot = frame();
  EXPECT_EQ(at(shot, 200, 210), kRed) << "the content inside the viewport";
  EXPECT_EQ(at(shot, 200, 120), kBlack) << "the content above the viewport is masked";
  EXPECT_EQ(at(shot, 200, 300), kBlack) << "and below it";
  EXPECT_EQ(at(shot, 99, 210), kBlack);

  // The 1 m canvas 5 m ahead spans about 62 pixels around the middle of the screen.
  EXPECT_EQ(at(shot, 305, 185), kGreen) << "its left half is filled";
  EXPECT_EQ(at(shot, 335, 185), kBlack) << "its right half is not";
  EXPECT_EQ(at(shot, 320, 155), kBlue) << "its top is at the top";
  EXPECT_EQ(at(shot, 320, 230), kBlack) << "nothing outside it";

  engine->findByPath("Wall")->transform().setPosition({0, 0, 3});
  const render::Image hidden = frame();
  EXPECT_NE(at(hidden, 305, 185), kGreen) << "a wall in front hides it";
  EXPECT_EQ(at(hidden, 200, 210), kRed) << "screen UI stays over everything";
}
