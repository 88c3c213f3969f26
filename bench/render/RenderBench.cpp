// Frame time of the representative scene at 1280×720 (under Xvfb + llvmpipe when no display is
// set): each iteration draws the whole frame and waits for the GPU. Reports the median and the
// 99th percentile of the iterations as counters, at each quality preset's shadows and largest
// render scale (0 Low, 1 Medium, 2 High), and at High without shadows.
//
//   taskset -c 0,1 render_bench --benchmark_filter=Representative      two cores
#include "BenchScene.h"
#include "engine/scene/GraphicsQuality.h"
#include "render/Renderer.h"
#include "render/Text.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Context {
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
};

// One window and renderer for the whole run; nullptr (with the reason) when no display can be had.
Context* context(std::string& why) {
  static std::string failure;
  static std::unique_ptr<Context> shared = []() -> std::unique_ptr<Context> {
    const auto display = render::ensureDisplay();
    if (!display.available) {
      failure = display.message;
      return nullptr;
    }
    auto c = std::make_unique<Context>();
    render::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.vsync = false;
    settings.hidden = true;
    settings.gamepads = false;
    c->window = std::make_unique<render::Window>(settings);
    render::RendererSettings rendererSettings;
    rendererSettings.contentDir = TORVANE_CONTENT_DIR;
    c->renderer = std::make_unique<render::Renderer>(rendererSettings);
    return c;
  }();
  why = failure;
  return shared.get();
}

double nearestRank(std::vector<double> values, double percent) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void BM_RepresentativeFrame(benchmark::State& state) {
  std::string why;
  Context* c = context(why);
  if (!c) {
    state.SkipWithError(why.c_str());
    return;
  }
  const auto preset = engine::GraphicsQuality::presetOf(static_cast<engine::QualityLevel>(state.range(0)));
  render::RendererSettings& settings = c->renderer->settings();
  settings.shadows = state.range(1) != 0;
  settings.shadowMapSize = preset.shadowMapSize;
  settings.shadowFiltering = preset.shadowFilter == engine::ShadowFilter::Hard     ? render::ShadowFiltering::Hard
                             : preset.shadowFilter == engine::ShadowFilter::Smooth ? render::ShadowFiltering::Smooth
                                                                                   : render::ShadowFiltering::Soft;
  settings.shadowDistance = preset.shadowDistance;
  settings.renderScale = preset.maxRenderScale;
  settings.smoothScaling = preset.smoothUpscale;
  const render::DrawList list = bench::representativeScene(kWidth, kHeight, 2.0f);
  for (int warmUp = 0; warmUp < 3; ++warmUp) c->renderer->render(list, kWidth, kHeight);
  glFinish();

  std::vector<double> frameMs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    c->renderer->render(list, kWidth, kHeight);
    glFinish();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = nearestRank(frameMs, 50);
  state.counters["p99_ms"] = nearestRank(frameMs, 99);
  state.counters["draw_calls"] = c->renderer->lastFrameStats().drawCalls;
  state.counters["triangles"] = c->renderer->lastFrameStats().triangles;
}
BENCHMARK(BM_RepresentativeFrame)
    ->ArgNames({"quality", "shadows"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// The CPU side of the HUD alone: laying out the scene's texts (markup, wrapping, glyph quads).
void BM_HudTextLayout(benchmark::State& state) {
  auto font = render::Font::load(render::defaultFontPath(TORVANE_CONTENT_DIR));
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  const render::DrawList list = bench::representativeScene(kWidth, kHeight);
  for (auto _ : state) {
    size_t glyphs = 0;
    for (const auto& item : list.ui)
      if (const auto* text = std::get_if<render::UiText>(&item)) glyphs += render::layoutText(*font, *text).glyphs.size();
    benchmark::DoNotOptimize(glyphs);
  }
}
BENCHMARK(BM_HudTextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
