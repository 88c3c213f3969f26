#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>

namespace torvane {

struct Options {
  bool headless = false;
  bool drive = false;
  bool checkContent = false;
  bool formatContent = false;
  bool help = false;
  bool dev = false;  // the developer's keys work
  bool offline = false;  // the device has no network path
  std::string adNetwork;  // fill, nofill, flaky or offline; empty: the data directory's setting
  std::string scene;  // empty: the start-up scene
  std::string dataDir;
  std::string contentDir;
  std::uint64_t seed = 1;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<std::string> screenshot;
  std::optional<int> level;
  // The window's size in pixels (--window WIDTHxHEIGHT); without it the window opens at 1280 x 720,
  // or smaller where the desktop is smaller.
  std::optional<int> windowWidth, windowHeight;
  bool fullscreen = false;  // borderless at the desktop's resolution (F11 or Alt+Return switch)
};

// Parses argv; on a bad option returns the message to print.
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);
const char* usageText();

}  // namespace torvane
