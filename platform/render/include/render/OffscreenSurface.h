#pragma once
// A hidden window without vsync and a renderer on the game's content, to draw pictures nobody looks
// at live: the preview programs and the drawing tests. `open` finds a display first (ensureDisplay).
#include <cstdio>
#include <memory>
#include <string>

#include "render/Renderer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

namespace render {

class OffscreenSurface {
 public:
  OffscreenSurface(int width, int height, const std::string& contentDir)
      : window(settings(width, height)), renderer(rendererSettings(contentDir)) {}

  // The surface, or none (with the reason printed) when no display can be had.
  static std::unique_ptr<OffscreenSurface> open(int width, int height, const std::string& contentDir) {
    const DisplayStatus display = ensureDisplay();
    if (!display.available) {
      std::fprintf(stderr, "%s\n", display.message.c_str());
      return nullptr;
    }
    return std::make_unique<OffscreenSurface>(width, height, contentDir);
  }

  Window window;
  Renderer renderer;

 private:
  static WindowSettings settings(int width, int height) {
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.hidden = true;
    ws.vsync = false;
    return ws;
  }
  static RendererSettings rendererSettings(const std::string& contentDir) {
    RendererSettings rs;
    rs.contentDir = contentDir;
    return rs;
  }
};

}  // namespace render
