#include "Windowed.h"

#include <algorithm>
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
#include "engine/Driver.h"
#include "engine/Json.h"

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

// How the window's frames run: played (vsync, sound, real time, quality that adapts), captured
// (a hidden window drawn at the fixed frame time for a screenshot) or driven (a shown window whose
// frames run when the driver's commands advance time, at the fixed frame time, without sound).
enum class Mode { Play, Capture, Driven };

// The window, its renderer and devices, and one frame of the game in it.
class WindowedGame {
 public:
  WindowedGame(engine::Engine& engine, const Options& options, Mode mode)
      : engine_(engine),
        window_(openWindow(options, mode)),
        renderer_(rendererSettings(engine, mode)),
        debug_(*window_),
        inspector_(engine),
        input_(engine, engine.application().persistentDataPath() + "/keymap.json"),
        quality_(engine, mode == Mode::Play) {
    debug_.setPanel([this] {
      if (toggles_.inspector) inspector_.draw();
    });
    startSound(engine, mode != Mode::Play);
  }
  ~WindowedGame() { engine::AudioSystem::of(engine_).setBackend(std::make_unique<engine::SilentAudioBackend>()); }

  // Takes the window's events and runs one frame of `dt` seconds; false once the game is to end.
  bool frame(double dt) {
    for (const render::Event& e : window_->pollEvents()) take(e);
    if (toggles_.quit || engine_.application().quitRequested()) return false;
    // An overlay in front of the game (a full-screen ad) is clicked with a free pointer.
    window_->setRelativeMouse(engine_.application().cursorLocked && !toggles_.inspector && !engine_.input().heldByOverlay());
    const auto started = Clock::now();
    engine_.tick(dt);
    draw();
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    frameTimes_.add(frameMs);
    quality_.frameDone(frameMs);
    return true;
  }

  // Hands the event to the front end's keys, the debug UI or the game; false when the game did
  // not take it.
  bool take(const render::Event& e) {
    if (e.type == render::EventType::Quit) toggles_.quit = true;
    if (frontEndKey(e, toggles_, *window_)) return false;
    const bool keyboard = e.type == render::EventType::KeyDown || e.type == render::EventType::KeyUp ||
                          e.type == render::EventType::TextInput;
    if ((keyboard && debug_.wantsKeyboard()) || (!keyboard && debug_.wantsMouse())) return false;
    return input_.feed(e);
  }

  // Draws the scene as it stands, without running time.
  void show() { draw(); }
  bool saveScreenshot(const std::string& path) const { return renderer_.saveScreenshot(path); }
  render::Window& window() { return *window_; }
  // What the last frame drew.
  const render::DrawList& drawn() const { return list_; }
  glm::ivec2 drawnSize() const { return drawnSize_; }

 private:
  using Clock = std::chrono::steady_clock;

  static std::unique_ptr<render::Window> openWindow(const Options& options, Mode mode) {
    render::WindowSettings ws;
    ws.hidden = mode == Mode::Capture;
    ws.vsync = mode == Mode::Play;
    ws.fullscreen = options.fullscreen && mode == Mode::Play;
    if (options.windowWidth) {
      ws.width = *options.windowWidth;
      ws.height = *options.windowHeight;
    } else {
      ws.fitToDisplay = true;
    }
    return std::make_unique<render::Window>(ws);
  }

  static render::RendererSettings rendererSettings(engine::Engine& engine, Mode mode) {
    render::RendererSettings rs;
    rs.contentDir = engine.contentDir();
    rs.drawToWindow = mode != Mode::Capture;  // a shown window: no offscreen frame to copy over
    return rs;
  }

  void draw() {
    const auto size = window_->drawableSize();
    drawer_.fill(engine_, list_, size.x, size.y);
    drawnSize_ = size;
    if (toggles_.frameTimes) appendFrameTimeCorner(list_, frameTimes_, size.x, size.y);
    quality_.apply(renderer_.settings());
    renderer_.render(list_, size.x, size.y);
    if (toggles_.screenshot) {
      const std::string path = screenshotPath(engine_);
      engine_.log().info(renderer_.saveScreenshot(path) ? "screenshot saved to " + path : "screenshot not saved: " + path);
      toggles_.screenshot = false;
    }
    debug_.draw();
    renderer_.present(size.x, size.y);
    window_->swapBuffers();
  }

  engine::Engine& engine_;
  std::unique_ptr<render::Window> window_;
  render::Renderer renderer_;
  render::DebugUi debug_;
  Inspector inspector_;
  DeviceInput input_;
  SceneDrawer drawer_;
  QualityControl quality_;
  render::DrawList list_;
  glm::ivec2 drawnSize_{0, 0};
  render::FrameTimeStats frameTimes_;
  Toggles toggles_;
};

std::unique_ptr<WindowedGame> openGame(engine::Engine& engine, const Options& options, Mode mode) {
  try {
    return std::make_unique<WindowedGame>(engine, options, mode);
  } catch (const std::exception& e) {
    std::cerr << "torvane: cannot open a window (" << e.what() << "); use --headless to run without one\n";
    return nullptr;
  }
}

nlohmann::json rectJson(const render::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// The texts the last frame drew on the screen: each with its rectangle in pixels (inside its clip
// and the screen) and its colour; texts with nothing to show, wholly clear or off the screen are
// left out.
nlohmann::json drawnTexts(const WindowedGame& game) {
  const glm::ivec2 size = game.drawnSize();
  nlohmann::json texts = nlohmann::json::array();
  for (const render::UiItem& item : game.drawn().ui) {
    const auto* text = std::get_if<render::UiText>(&item);
    if (!text || text->colour.a < 0.05f || text->text.find_first_not_of(" \n\t") == std::string::npos) continue;
    float x0 = std::max(text->rect.x, 0.0f), y0 = std::max(text->rect.y, 0.0f);
    float x1 = std::min(text->rect.x + text->rect.width, static_cast<float>(size.x));
    float y1 = std::min(text->rect.y + text->rect.height, static_cast<float>(size.y));
    if (text->clip) {
      x0 = std::max(x0, text->clip->x);
      y0 = std::max(y0, text->clip->y);
      x1 = std::min(x1, text->clip->x + text->clip->width);
      y1 = std::min(y1, text->clip->y + text->clip->height);
    }
    if (x1 <= x0 || y1 <= y0) continue;
    const render::Color& c = text->colour;
    texts.push_back({{"text", text->text}, {"rect", rectJson({x0, y0, x1 - x0, y1 - y0})}, {"colour", {c.r, c.g, c.b, c.a}}});
  }
  return texts;
}

// Where a point of the world lies for the camera the last frame was drawn from: the pixel, and the
// turn (right positive) and tilt (up positive) in degrees that would bring it to the centre.
nlohmann::json viewOf(const WindowedGame& game, render::Vec3 point) {
  const render::Camera& camera = game.drawn().camera;
  const render::Vec3 d = glm::inverse(camera.rotation) * (point - camera.position);
  const float turn = glm::degrees(std::atan2(d.x, d.z));
  const float tilt = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
  const glm::ivec2 size = game.drawnSize();
  const float focal = 0.5f * static_cast<float>(size.y) / std::tan(glm::radians(camera.fieldOfViewDegrees) * 0.5f);
  const bool ahead = d.z > 1e-4f;
  nlohmann::json view = {{"turn", turn}, {"tilt", tilt}, {"ahead", ahead}};
  if (ahead) {
    view["x"] = 0.5f * static_cast<float>(size.x) + focal * d.x / d.z;
    view["y"] = 0.5f * static_cast<float>(size.y) - focal * d.y / d.z;
  }
  return view;
}

nlohmann::json eventJson(const render::Event& e, bool taken) {
  static const char* kTypes[] = {"Quit", "KeyDown", "KeyUp", "TextInput", "MouseMotion", "MouseButtonDown",
                                 "MouseButtonUp", "MouseWheel", "GamepadAdded", "GamepadRemoved",
                                 "GamepadButtonDown", "GamepadButtonUp", "GamepadAxisMotion", "FingerDown",
                                 "FingerUp", "FingerMotion", "WindowResized", "FocusGained", "FocusLost"};
  nlohmann::json j = {{"type", kTypes[static_cast<int>(e.type)]}, {"taken", taken}};
  switch (e.type) {
    case render::EventType::KeyDown:
    case render::EventType::KeyUp: j["key"] = std::string(render::keyName(e.key)); break;
    case render::EventType::MouseMotion:
    case render::EventType::MouseButtonDown:
    case render::EventType::MouseButtonUp:
      j["x"] = e.x;
      j["y"] = e.y;
      j["dx"] = e.dx;
      j["dy"] = e.dy;
      j["button"] = static_cast<int>(e.button);
      break;
    default: break;
  }
  return j;
}

// Commands that the driven window answers itself; the scripted input commands are refused, since
// its input comes from the window's devices.
void addWindowCommands(engine::Driver& driver, engine::Engine& engine, WindowedGame& game) {
  driver.setFrameStep([&] { game.frame(kFixedFrame); });
  for (const char* scripted : {"key", "mouse", "axis", "click", "press", "release", "type"})
    driver.addCommand(scripted, [](const nlohmann::json&) -> nlohmann::json {
      throw std::runtime_error("a driven window takes its input from the window's devices only");
    });
  // The window's events so far, given to the game as a frame would; with "wait" (milliseconds, at
  // most 10000) it waits that long for the first one when none has come yet.
  driver.addCommand("events", [&](const nlohmann::json& c) {
    const int wait = std::clamp(c.value("wait", 0), 0, 10000);
    nlohmann::json list = nlohmann::json::array();
    for (const render::Event& e : game.window().waitEvents(wait)) list.push_back(eventJson(e, game.take(e)));
    return nlohmann::json{{"events", list}};
  });
  driver.addCommand("texts", [&](const nlohmann::json&) {
    return nlohmann::json{{"texts", drawnTexts(game)}, {"width", game.drawnSize().x}, {"height", game.drawnSize().y}};
  });
  // "path" of an object, optional "offset" [x, y, z] from its position in the world.
  driver.addCommand("view", [&](const nlohmann::json& c) {
    if (!c.contains("path") || !c["path"].is_string()) throw std::runtime_error("needs \"path\" as a text");
    engine::GameObject* o = engine.findByPath(c["path"].get<std::string>());
    if (!o) throw std::runtime_error("no object at " + c["path"].get<std::string>());
    render::Vec3 offset{0, 0, 0};
    if (c.contains("offset")) {
      const auto& v = c["offset"];
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw std::runtime_error("\"offset\" is [x, y, z]");
      offset = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    return viewOf(game, o->transform().position() + offset);
  });
}

}  // namespace

int runWindowed(engine::Engine& engine, const Options& options) {
  const bool capture = options.screenshot.has_value();
  auto game = openGame(engine, options, capture ? Mode::Capture : Mode::Play);
  if (!game) return 2;
  long long limit = options.frames ? *options.frames : options.seconds ? std::llround(*options.seconds / kFixedFrame) : -1;
  if (capture && limit < 0) limit = 1;
  auto last = std::chrono::steady_clock::now();
  for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
    const auto now = std::chrono::steady_clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!game->frame(capture ? kFixedFrame : std::min(real, kLongestFrame))) break;
  }
  if (capture && !game->saveScreenshot(*options.screenshot)) {
    std::cerr << "torvane: cannot write the screenshot to " << *options.screenshot << '\n';
    return 1;
  }
  return 0;
}

int runWindowDriver(engine::Engine& engine, const Options& options) {
  auto game = openGame(engine, options, Mode::Driven);
  if (!game) return 2;
  engine::Driver driver(engine);
  addWindowCommands(driver, engine, *game);
  game->show();  // the window shows the scene before the first command
  std::string line;
  while (!driver.quitRequested() && std::getline(std::cin, line)) {
    if (line.empty()) continue;
    std::cout << driver.handleLine(line) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace torvane
