/*
 * Keeps one window and one renderer in static members that the tests of a suite share, and gives
 * them helpers to draw a list and judge its pixels. SetUpTestSuite either fills both or records a
 * reason, and SetUp turns that reason into a skip.
 */
#include "GlFixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The system libraries SDL talks through keep a few allocations for the life of the process; the
// suppressions name only those libraries (Window keeps the GL driver loaded, so Mesa needs none).
extern "C" const char* __lsan_default_options() {
  return "suppressions=" TORVANE_SOURCE_DIR "/tests/render/lsan.supp:print_suppressions=0";
}

namespace render::testing {

std::unique_ptr<Window> GlTest::window_;
std::unique_ptr<Renderer> GlTest::renderer_;
std::string GlTest::unavailable_;

void GlTest::SetUpTestSuite() {
  // Teardown does not clear the reason, so once setup has failed, later suites return here without
  // trying again.
  if (renderer_ || !unavailable_.empty()) return;
  const DisplayStatus display = ensureDisplay();
  if (!display.available) {
    unavailable_ = display.message;
    return;
  }
  try {
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.hidden = true;
    settings.vsync = false;
    settings.gamepads = false;
    window_ = std::make_unique<Window>(settings);
    RendererSettings rendererSettings;
    rendererSettings.contentDir = TORVANE_CONTENT_DIR;
    rendererSettings.shadowMapSize = 1024;
    renderer_ = std::make_unique<Renderer>(rendererSettings);
  } catch (const std::exception& error) {
    unavailable_ = std::string("no OpenGL 3.3 window (") + display.message + "): " + error.what();
    // The window may exist although the renderer threw. Both are dropped, since SetUp decides by
    // the renderer alone.
    renderer_.reset();
    window_.reset();
  }
}

void GlTest::TearDownTestSuite() {
  // Reverse order of creation: the renderer goes while the window's GL context still exists.
  renderer_.reset();
  window_.reset();
}

void GlTest::SetUp() {
  if (!renderer_) GTEST_SKIP() << unavailable_;
  // Only this setting is put back between tests. A test that changes another one on the shared
  // renderer has to restore it itself.
  renderer_->settings().shadows = true;
}

Image GlTest::draw(const DrawList& list, int width, int height, int frames) {
  for (int i = 0; i < frames; ++i) renderer_->render(list, width, height);
  Image image = renderer_->captureFrame();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame left a GL error";
  return image;
}

DrawList GlTest::blankScene() {
  DrawList list;
  list.sky.mode = SkyMode::SolidColour;
  list.sky.clearColour = {0, 0, 0, 1};
  list.ambient = {0.2f, 0.2f, 0.2f, 1};
  list.light.direction = {0, 0, 1};
  list.light.colour = {0.6f, 0.6f, 0.6f, 1};
  list.light.shadows = false;
  list.camera.fieldOfViewDegrees = 60;
  list.camera.nearClip = 0.1f;
  list.camera.farClip = 100;
  return list;
}

Rgb at(const Image& image, int x, int y) {
  const std::uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

Rgb expectedByte(Color c) {
  // Rounds to the nearest byte after clamping: 0.5 becomes 127.5 and then 128, and 1.2 becomes
  // 255.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int countPixels(const Image& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
  int count = 0;
  // The rectangle is clipped to the image, so corners outside it are allowed, and an empty
  // rectangle counts 0.
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x)
      if (test(at(image, x, y))) ++count;
  return count;
}

}  // namespace render::testing
