#pragma once
// A hidden window and a renderer on the game's content: scenes drawn offscreen the way the game
// draws them (through the scene drawer), and read back. Make one only where a display can be had
// (render::ensureDisplay).
#include <string>

#include "SceneDrawer.h"
#include "engine/Engine.h"
#include "render/OffscreenSurface.h"

namespace frontendtest {

class OffscreenView {
 public:
  OffscreenView(int width, int height)
      : width_(width), height_(height), surface_(width, height, TORVANE_CONTENT_DIR) {}

  // Fills `list` from the engine's scene, draws it and reads the frame back.
  render::Image draw(engine::Engine& engine) {
    drawer_.fill(engine, list, width_, height_);
    return redraw();
  }
  // Draws `list` as it is now (a test may have taken items out).
  render::Image redraw() {
    surface_.renderer.render(list, width_, height_);
    return surface_.renderer.captureFrame();
  }

  // The last frame drawn, as a PNG (to look at a picture a test drew).
  bool save(const std::string& path) const { return surface_.renderer.saveScreenshot(path); }

  render::DrawList list;

 private:
  int width_, height_;
  render::OffscreenSurface surface_;
  torvane::SceneDrawer drawer_;
};

}  // namespace frontendtest
