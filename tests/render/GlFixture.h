#pragma once
// Tests that draw for real: one hidden window and renderer per test process, on $DISPLAY or on a
// private Xvfb that the process starts (render::ensureDisplay). Without either, they skip.
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace render::testing {

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Renders `list` (a few frames, like a running game) and reads the last one back.
  Image draw(const DrawList& list, int width = 160, int height = 120, int frames = 1);
  static Renderer& renderer() { return *renderer_; }
  static Window& window() { return *window_; }

  // A list with a solid black background, a camera at the origin looking along +Z, and simple
  // lighting: ambient 0.2, a light of 0.6 shining straight along +Z, no shadows, no fog.
  static DrawList blankScene();

  static std::unique_ptr<Window> window_;
  static std::unique_ptr<Renderer> renderer_;
  static std::string unavailable_;
};

struct Rgb {
  int r, g, b;
};
Rgb at(const Image& image, int x, int y);
Rgb expectedByte(Color c);
bool near(Rgb a, Rgb b, int tolerance = 3);
// Pixels in [x0, x1) × [y0, y1) for which `test` holds.
int countPixels(const Image& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test);

}  // namespace render::testing
