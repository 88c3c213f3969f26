// Renders the benchmark scene once under a (virtual) display and writes it as a PNG, to look at
// the renderer's output by eye: render_preview [out.png] [width height]
#include "BenchScene.h"
#include "render/FrameStats.h"
#include "render/OffscreenSurface.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "render_preview.png";
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280;
  const int height = argc > 3 ? std::atoi(argv[3]) : 720;
  const auto surface = render::OffscreenSurface::open(width, height, TORVANE_CONTENT_DIR);
  if (!surface) return 1;
  render::Renderer& renderer = surface->renderer;
  render::DrawList list = bench::representativeScene(width, height, 3.0f);
  // A second view in a corner, as the attacker camera shows it.
  render::Camera inset = list.camera;
  inset.position = {10, 3, 20};
  inset.rotation = glm::angleAxis(glm::radians(-120.0f), render::Vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(15.0f), render::Vec3(1, 0, 0));
  inset.viewport = {0.02f, 0.62f, 0.25f, 0.25f};
  list.inset = inset;
  render::FrameTimeStats stats;
  for (int i = 0; i < 30; ++i) stats.add(14.0 + i % 5);
  render::appendFrameTimeOverlay(list, stats, {static_cast<float>(width) - 230, 240});
  renderer.render(list, width, height);
  if (!renderer.saveScreenshot(out)) {
    std::fprintf(stderr, "cannot write %s\n", out);
    return 1;
  }
  std::printf("wrote %s (%d draw calls, %d triangles)\n", out, renderer.lastFrameStats().drawCalls,
              renderer.lastFrameStats().triangles);
  return 0;
}
