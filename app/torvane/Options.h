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
};

// Parses argv; on a bad option returns the message to print.
std::optional<std::string> parseOptions(int argc, char** argv, Options& out);
const char* usageText();

}  // namespace torvane
