// Whole frames as a player gets them: the engine's frame, the scene turned into a draw list, the
// picture drawn and shown, at 1280×720 (under Xvfb with Mesa's software renderer when there is no
// display). Reports the median and 99th-percentile frame time, the render scale automatic resolution
// settled on and the resident memory. Each scene runs at every quality preset and once with the
// preset chosen as on a first start (settings file removed, first frames measured). The first 30
// frames (uploads, the measurement, the scale finding its level) are played but not counted.
//
//   frontend_bench [--benchmark_filter=Gameplay]     scene names: every scene under content/scenes
//   taskset -c 0,1 frontend_bench ...                two cores
//   frontend_bench --benchmark_filter=SkinnedCharacters   30 skinned soldiers on screen
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameTypes.h"
#include "QualityControl.h"
#include "demo/DemoTypes.h"
#include "SceneDrawer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/Engine.h"
#include "render/FrameStats.h"
#include "render/Renderer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUpFrames = 30;
constexpr const char* kDataDir = "/tmp/torvane-bench-data";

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
    ws.hidden = false;  // shown, as the game's window is, so frames go straight into it
    ws.vsync = false;
    return ws;
  }()};
  render::Renderer renderer{[] {
    render::RendererSettings rs;
    rs.contentDir = TORVANE_CONTENT_DIR;
    rs.drawToWindow = true;
    return rs;
  }()};
};

// `quality` is a preset's name, or "Auto" for the choice a first start makes.
void BM_Frame(benchmark::State& state, std::string scene, std::string quality) {
  const auto display = render::ensureDisplay();
  if (!display.available) {
    state.SkipWithError(("no display: " + display.message).c_str());
    return;
  }
  static Frontend frontend;
  std::filesystem::create_directories(kDataDir);
  std::filesystem::remove(std::string(kDataDir) + "/settings.json");
  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = kDataDir;
  torvane::registerAllTypes();
  demo::registerDemoTypes(engine::TypeRegistry::instance());
  engine::Engine engine(eo);
  if (auto level = engine::qualityFromName(quality)) engine::GraphicsQuality::of(engine).setLevel(*level);
  if (!engine.loadSceneNow(scene)) {
    state.SkipWithError("scene refused");
    return;
  }
  torvane::SceneDrawer drawer;
  torvane::QualityControl control(engine, true);
  render::DrawList list;
  render::FrameTimeStats times(100000);
  auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    engine.tick(1.0 / 60);
    drawer.fill(engine, list, kWidth, kHeight);
    control.apply(frontend.renderer.settings());
    frontend.renderer.render(list, kWidth, kHeight);
    frontend.renderer.present(kWidth, kHeight);
    frontend.window.swapBuffers();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    control.frameDone(ms);
    return ms;
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  for (auto _ : state) times.add(frame());
  state.counters["median_ms"] = times.median();
  state.counters["p99_ms"] = times.percentile(99);
  state.counters["render_scale"] = control.renderScale();
  state.counters["draw_calls"] = frontend.renderer.lastFrameStats().drawCalls;
  state.counters["triangles"] = frontend.renderer.lastFrameStats().triangles;
  state.counters["quality"] = static_cast<double>(engine::GraphicsQuality::of(engine).level());
  state.counters["resident_MB"] = residentMegabytes();
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// `state.range(0)` skinned soldiers walking on a plane in front of the camera, all on screen, at the
// Low quality: the main thread's CPU time per frame (posing, the draw list, the GL calls and the
// software driver's vertex work, which runs on this thread), the engine's share before any GL call,
// and the posing alone.
void BM_SkinnedCharacters(benchmark::State& state) {
  const auto display = render::ensureDisplay();
  if (!display.available) {
    state.SkipWithError(("no display: " + display.message).c_str());
    return;
  }
  static Frontend frontend;
  std::filesystem::create_directories(kDataDir);
  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = kDataDir;
  engine::Engine engine(eo);
  engine::GraphicsQuality::of(engine).setLevel(engine::QualityLevel::Low);
  engine::GameObject& camera = engine.createObject("Camera");
  camera.transform().setPosition({0, 3, -4});
  camera.transform().setRotation(engine::quatFromEuler({20, 0, 0}));
  camera.addComponent<engine::Camera>();
  engine.createObject("Sun").addComponent<engine::Light>();
  engine::GameObject& ground = engine.createObject("Ground");
  ground.transform().setLocalScale({4, 1, 4});
  ground.addComponent<engine::MeshRenderer>()->mesh = "plane";
  const auto soldier = engine.assets().load<engine::Model>("models/characters/soldier.glb");
  std::vector<engine::ModelRenderer*> people;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = engine.createObject("Soldier" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i % 6) * 1.4f - 3.5f, 0, 4 + static_cast<float>(i / 6) * 1.6f});
    o.transform().setRotation(engine::quatFromEuler({0, 180.0f + static_cast<float>(i * 23 % 40), 0}));
    auto* r = o.addComponent<engine::ModelRenderer>();
    r->model = soldier;
    r->clip = i % 3 == 0 ? "Run" : i % 3 == 1 ? "Walk" : "Chat";
    people.push_back(r);
  }
  torvane::SceneDrawer drawer;
  torvane::QualityControl control(engine, true);
  render::DrawList list;
  render::FrameTimeStats frames(100000), mainThread(100000), posing(100000), sceneSide(100000);
  auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    engine.tick(1.0 / 60);
    const double poseStart = threadCpuMs();
    for (auto* r : people) r->evaluate();
    posing.add(threadCpuMs() - poseStart);
    drawer.fill(engine, list, kWidth, kHeight);
    sceneSide.add(threadCpuMs() - cpu);
    control.apply(frontend.renderer.settings());
    frontend.renderer.render(list, kWidth, kHeight);
    frontend.renderer.present(kWidth, kHeight);
    frontend.window.swapBuffers();
    mainThread.add(threadCpuMs() - cpu);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    control.frameDone(ms);
    frames.add(ms);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  frames.clear();
  mainThread.clear();
  posing.clear();
  sceneSide.clear();
  for (auto _ : state) frame();
  state.counters["median_ms"] = frames.median();
  state.counters["p99_ms"] = frames.percentile(99);
  state.counters["main_thread_ms"] = mainThread.median();
  state.counters["posing_ms"] = posing.median();
  state.counters["engine_ms"] = sceneSide.median();  // the frame, the posing and the draw list, before any GL call
  state.counters["render_scale"] = control.renderScale();
  state.counters["resident_MB"] = residentMegabytes();
}
BENCHMARK(BM_SkinnedCharacters)->Arg(30)->Iterations(300)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  engine::EngineOptions eo;
  eo.contentDir = TORVANE_CONTENT_DIR;
  eo.dataDir = kDataDir;
  engine::Engine probe(eo);
  for (const std::string& scene : probe.sceneNames())
    for (const char* quality : {"Auto", "Low", "Medium", "High"})
      benchmark::RegisterBenchmark(("Frame/" + scene + "/" + quality).c_str(), BM_Frame, scene, std::string(quality))
          ->Iterations(300)
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
