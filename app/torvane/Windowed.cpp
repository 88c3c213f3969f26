#include "Windowed.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "DeviceInput.h"
#include "FrameTimeCorner.h"
#include "Inspector.h"
#include "MixerBackend.h"
#include "QualityControl.h"
#include "SceneDrawer.h"
#include "engine/audio/AudioSystem.h"
#include "render/DebugUi.h"
#include "render/FrameStats.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace torvane {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a stall (a dragged window) is not played as a leap in time

void startSound(engine::Engine& engine, bool silent) {
  if (silent) return;
  try {
    engine::AudioSystem::of(engine).setBackend(std::make_unique<MixerBackend>(engine.contentDir()));
  } catch (const std::exception& e) {
    engine.log().info(std::string("playing without sound: ") + e.what());
  }
}

std::string screenshotPath(engine::Engine& engine) {
  const std::string dir = engine.application().persistentDataPath() + "/screenshots";
  std::filesystem::create_directories(dir);
  return dir + "/torvane-" + std::to_string(engine.frameCount()) + ".png";
}

struct Toggles {
  bool inspector = false;
  bool frameTimes = false;
  bool screenshot = false;
  bool quit = false;
};

// Keys of the front end itself; everything else goes to the game.
bool frontEndKey(const render::Event& e, Toggles& t, render::Window& window) {
  if (e.type != render::EventType::KeyDown || e.repeat) return false;
  switch (e.key) {
    case render::Key::F1: t.inspector = !t.inspector; return true;
    case render::Key::F3: t.frameTimes = !t.frameTimes; return true;
    case render::Key::F11: window.setFullscreen(!window.fullscreen()); return true;
    case render::Key::F12: t.screenshot = true; return true;
    case render::Key::Enter:
      if (e.modifiers & render::kAlt) {
        window.setFullscreen(!window.fullscreen());
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace

int runWindowed(engine::Engine& engine, const Options& options) {
  const bool capture = options.screenshot.has_value();
  render::WindowSettings ws;
  ws.hidden = capture;
  ws.vsync = !capture;
  ws.fullscreen = options.fullscreen && !capture;
  if (options.windowWidth) {
    ws.width = *options.windowWidth;
    ws.height = *options.windowHeight;
  } else {
    ws.fitToDisplay = true;
  }
  std::unique_ptr<render::Window> window;
  try {
    window = std::make_unique<render::Window>(ws);
  } catch (const std::exception& e) {
    std::cerr << "torvane: cannot open a window (" << e.what() << "); use --headless to run without one\n";
    return 2;
  }
  render::RendererSettings rs;
  rs.contentDir = engine.contentDir();
  rs.drawToWindow = !capture;  // a shown window: no offscreen frame to copy over
  render::Renderer renderer(rs);
  render::DebugUi debug(*window);
  Inspector inspector(engine);
  Toggles toggles;
  debug.setPanel([&] {
    if (toggles.inspector) inspector.draw();
  });
  DeviceInput input(engine, engine.application().persistentDataPath() + "/keymap.json");
  startSound(engine, capture);

  SceneDrawer drawer;
  QualityControl quality(engine, !capture);
  render::DrawList list;
  render::FrameTimeStats frameTimes;
  long long limit = options.frames ? *options.frames : options.seconds ? std::llround(*options.seconds / kFixedFrame) : -1;
  if (capture && limit < 0) limit = 1;
  auto last = Clock::now();
  for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
    for (const render::Event& e : window->pollEvents()) {
      if (e.type == render::EventType::Quit) toggles.quit = true;
      if (frontEndKey(e, toggles, *window)) continue;
      const bool keyboard = e.type == render::EventType::KeyDown || e.type == render::EventType::KeyUp ||
                            e.type == render::EventType::TextInput;
      if ((keyboard && debug.wantsKeyboard()) || (!keyboard && debug.wantsMouse())) continue;
      input.feed(e);
    }
    if (toggles.quit || engine.application().quitRequested()) break;
    // An overlay in front of the game (a full-screen ad) is clicked with a free pointer.
    window->setRelativeMouse(engine.application().cursorLocked && !toggles.inspector && !engine.input().heldByOverlay());

    const auto now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.tick(capture ? kFixedFrame : std::min(real, kLongestFrame));

    const auto size = window->drawableSize();
    drawer.fill(engine, list, size.x, size.y);
    if (toggles.frameTimes) appendFrameTimeCorner(list, frameTimes, size.x, size.y);
    quality.apply(renderer.settings());
    renderer.render(list, size.x, size.y);
    if (toggles.screenshot) {
      const std::string path = screenshotPath(engine);
      engine.log().info(renderer.saveScreenshot(path) ? "screenshot saved to " + path : "screenshot not saved: " + path);
      toggles.screenshot = false;
    }
    debug.draw();
    renderer.present(size.x, size.y);
    window->swapBuffers();
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
    frameTimes.add(frameMs);
    quality.frameDone(frameMs);
  }
  if (capture) {
    if (!renderer.saveScreenshot(*options.screenshot)) {
      std::cerr << "torvane: cannot write the screenshot to " << *options.screenshot << '\n';
      return 1;
    }
  }
  engine::AudioSystem::of(engine).setBackend(std::make_unique<engine::SilentAudioBackend>());
  return 0;
}

}  // namespace torvane
