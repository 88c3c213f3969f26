// Whole frames as a player gets them: the engine's frame, the scene turned into a draw list, the
// picture drawn and shown, at 1280×720 (under Xvfb with Mesa's software renderer when there is no
// display). Reports the median and 99th-percentile frame time and the resident memory.
//
//   frontend_bench [--benchmark_filter=Sandbox]     scene names: every scene under content/scenes
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "GameTypes.h"
#include "demo/DemoTypes.h"
#include "SceneDrawer.h"
#include "engine/Engine.h"
#include "render/FrameStats.h"
#include "render/Renderer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

struct Frontend {
  render::Window window{[] {
    render::WindowSettings ws;
    ws.width = kWidth;
    ws.height = kHeight;
    ws.hidden = true;
    ws.vsync = false;
    return ws;
  }()};
  render::Renderer renderer{[] {
    render::RendererSettings rs;
    rs.contentDir = TORVANE_CONTENT_DIR;
    return rs;
  }()};
};

void BM_Frame(benchmark::State& state, std::string scene) {
  const auto display = render::ensureDisplay();
  if (!display.available) {
    state.SkipWithError(("no display: " + display.message).c_str());
    return;
  }
  static Frontend frontend;
  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = "/tmp/torvane-bench-data";
  torvane::registerAllTypes();
  demo::registerDemoTypes(engine::TypeRegistry::instance());
  engine::Engine engine(eo);
  if (!engine.loadSceneNow(scene)) {
    state.SkipWithError("scene refused");
    return;
  }
  torvane::SceneDrawer drawer;
  render::DrawList list;
  render::FrameTimeStats times(100000);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.tick(1.0 / 60);
    drawer.fill(engine, list, kWidth, kHeight);
    frontend.renderer.render(list, kWidth, kHeight);
    frontend.renderer.present(kWidth, kHeight);
    frontend.window.swapBuffers();
    times.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = times.median();
  state.counters["p99_ms"] = times.percentile(99);
  state.counters["resident_MB"] = residentMegabytes();
}

const bool registered = [] {
  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = "/tmp/torvane-bench-data";
  engine::Engine probe(eo);
  for (const std::string& scene : probe.sceneNames())
    benchmark::RegisterBenchmark(("Frame/" + scene).c_str(), BM_Frame, scene)->Iterations(300)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
