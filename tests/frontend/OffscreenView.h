#pragma once
// A hidden window and a renderer on the game's content: scenes drawn offscreen the way the game
// draws them (through the scene drawer), and read back. Make one only where a display can be had
// (render::ensureDisplay).
#include <string>

#include "SceneDrawer.h"
#include "engine/Engine.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace frontendtest {

class OffscreenView {
 public:
  OffscreenView(int width, int height)
      : width_(width), height_(height), window_(settings(width, height)), renderer_(rendererSettings()) {}

  // Fills `list` from the engine's scene, draws it and reads the frame back.
  render::Image draw(engine::Engine& engine) {
    drawer_.fill(engine, list, width_, height_);
    return redraw();
  }
  // Draws `list` as it is now (a test may have taken items out).
  render::Image redraw() {
    renderer_.render(list, width_, height_);
    return renderer_.captureFrame();
  }

  // The last frame drawn, as a PNG (to look at a picture a test drew).
  bool save(const std::string& path) const { return renderer_.saveScreenshot(path); }

  render::DrawList list;

 private:
  static render::WindowSettings settings(int width, int height) {
    render::WindowSettings ws;
    ws.hidden = true;
    ws.width = width;
    ws.height = height;
    return ws;
  }
  static render::RendererSettings rendererSettings() {
    render::RendererSettings rs;
    rs.contentDir = TORVANE_CONTENT_DIR;
    return rs;
  }

  int width_, height_;
  render::Window window_;
  render::Renderer renderer_;
  torvane::SceneDrawer drawer_;
};

}  // namespace frontendtest
