// Torvane: the game executable. Windowed by default; --headless runs the same loop without a window
// or sound device at a fixed frame time of 1/60 s; --drive answers automation commands on stdin.
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "GameTypes.h"
#include "Options.h"
#include "adsdk/AdSdk.h"
#include "core/Session.h"
#include "demo/DemoTypes.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "mission/CampaignLevel.h"
#if TORVANE_WINDOWED_BUILD
#include "Windowed.h"
#endif

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

std::string contentDirFrom(const torvane::Options& o) {
  if (!o.contentDir.empty()) return o.contentDir;
  if (const char* env = std::getenv("TORVANE_CONTENT_DIR"); env && *env) return env;
  return TORVANE_CONTENT_DIR;
}

// The first scene: --scene; the gameplay scene for --level; else the project's start-up scene
// (content/project.json).
std::string startupScene(const torvane::Options& o, engine::Engine& engine) {
  if (!o.scene.empty()) return o.scene;
  if (o.level) return "GameplayScene";
  std::ifstream in(engine.contentDir() + "/project.json");
  if (in) {
    try {
      auto j = nlohmann::json::parse(in);
      if (j.contains("startupScene") && j["startupScene"].is_string()) return j["startupScene"].get<std::string>();
    } catch (const std::exception&) {
    }
  }
  return "Sandbox";
}

long long frameLimit(const torvane::Options& o) {
  if (o.frames) return *o.frames;
  if (o.seconds) return std::llround(*o.seconds / kHeadlessFrame);
  return -1;
}

int runDriver(engine::Engine& engine) {
  engine::Driver driver(engine);
  std::string line;
  while (!driver.quitRequested() && std::getline(std::cin, line)) {
    if (line.empty()) continue;
    std::cout << driver.handleLine(line) << '\n' << std::flush;
  }
  return 0;
}

int runHeadless(engine::Engine& engine, const torvane::Options& o) {
  const long long limit = frameLimit(o);
  for (long long frame = 0; (limit < 0 || frame < limit) && !engine.application().quitRequested(); ++frame)
    engine.tick(kHeadlessFrame);
  return 0;
}

// --level N must name a level the campaign has a file for; otherwise the gameplay scene would open on
// an empty briefing with nothing to play. Answers the refusal, or nothing when the level exists.
std::optional<std::string> unknownLevel(engine::Engine& engine, int asked) {
  const std::vector<torvane::CampaignLevelInfo> levels = torvane::campaignLevels(engine);
  for (const torvane::CampaignLevelInfo& level : levels)
    if (level.number == asked) return std::nullopt;
  std::string known;
  if (levels.empty())
    known = "the campaign has no levels";
  else if (levels.back().number - levels.front().number + 1 == static_cast<int>(levels.size()))
    known = "the campaign's levels are " + std::to_string(levels.front().number) + " to " + std::to_string(levels.back().number);
  else
    for (const torvane::CampaignLevelInfo& level : levels)
      known += (known.empty() ? "the campaign's levels are " : ", ") + std::to_string(level.number);
  return "there is no level " + std::to_string(asked) + "; " + known;
}

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a save fails with EFBIG and is logged; the signal would end the game.
  std::signal(SIGXFSZ, SIG_IGN);
  torvane::Options options;
  if (auto error = torvane::parseOptions(argc, argv, options)) {
    std::cerr << "torvane: " << *error << '\n' << torvane::usageText();
    return 2;
  }
  if (options.help) {
    std::cout << torvane::usageText();
    return 0;
  }
  torvane::registerAllTypes();
  demo::registerDemoTypes(engine::TypeRegistry::instance());  // the sandbox scenes' stand-ins
  engine::EngineOptions eo;
  eo.contentDir = contentDirFrom(options);
  eo.dataDir = options.dataDir;
  eo.seed = options.seed;
  eo.echoLog = !options.drive;
  engine::Engine engine(eo);

  if (options.checkContent) {
    const torvane::ContentReport report = torvane::checkAllContent(engine);
    for (const std::string& problem : report.problems) std::cerr << "torvane: " << problem << '\n';
    if (!report.problems.empty()) {
      std::cerr << "torvane: " << report.problems.size() << " problem(s) in the content\n";
      return 1;
    }
    std::cout << "torvane: content is valid (" << report.files << " files)\n";
    return 0;
  }

  if (options.formatContent) {
    const torvane::ContentReport report = torvane::formatAllContent(engine);
    for (const std::string& problem : report.problems) std::cerr << "torvane: " << problem << '\n';
    std::cout << "torvane: " << report.files << " file(s) rewritten in the canonical style\n";
    return report.problems.empty() ? 0 : 1;
  }

  // --drive runs headless unless --window asks for a window to drive (a desktop test).
#if TORVANE_WINDOWED_BUILD
  const bool drivenWindow = options.drive && !options.headless && options.windowWidth.has_value();
#else
  const bool drivenWindow = false;
#endif
  const bool headless = (options.headless || options.drive) && !drivenWindow;
  if (!headless && !displayAvailable()) {
    std::cerr << "torvane: no display to open a window on (DISPLAY is not set); use --headless to run without one\n";
    return 2;
  }
  engine.application().setPlatform(headless ? engine::RuntimePlatform::LinuxHeadless : engine::RuntimePlatform::LinuxPlayer);
  engine.application().setLaunchURLs(!headless && !drivenWindow);
  if (options.offline) engine.application().setInternetReachability(engine::NetworkReachability::NotReachable);
  if (!options.adNetwork.empty()) adsdk::AdSdk::of(engine).setNetwork(*adsdk::networkModeFromName(options.adNetwork));
  // On the desktop the ad network answers in real time; a headless run and a screenshot run keep
  // the SDK on the engine's clock, the same for the same seed.
  if (!headless && !options.screenshot && !drivenWindow) adsdk::AdSdk::of(engine).useRealTime(true);
  // --level N starts the gameplay scene in its test set-up on level N, for development.
  if (options.level) {
    if (auto refusal = unknownLevel(engine, *options.level)) {
      std::cerr << "torvane: " << *refusal << '\n';
      return 2;
    }
    torvane::Session::of(engine).commandLineLevel = *options.level;
  }
  torvane::Session::of(engine).developer = options.dev;
  if (!engine.loadSceneNow(startupScene(options, engine))) return 1;
#if TORVANE_WINDOWED_BUILD
  if (drivenWindow) return torvane::runWindowDriver(engine, options);
#endif
  if (options.drive) return runDriver(engine);
  if (headless) return runHeadless(engine, options);
#if TORVANE_WINDOWED_BUILD
  return torvane::runWindowed(engine, options);
#else
  std::cerr << "torvane: this build has no window support; use --headless\n";
  return 2;
#endif
}
