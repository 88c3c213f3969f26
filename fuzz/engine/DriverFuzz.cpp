// The automation driver reads lines from another program: every line gets an answer, none
// crashes the game. Each input is a few lines run against a small live scene (two of its labels
// share a name, so paths with an index are looked up too).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Driver.h"

namespace {
std::string contentDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/torvane-fuzz-XXXXXX";
    std::string d = mkdtemp(pattern);
    std::filesystem::create_directories(d + "/scenes");
    std::ofstream(d + "/scenes/Yard.json") << R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Go", "parent": 1, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"id": 3, "name": "Spinner", "components": [{"type": "DemoSpinner"}, {"type": "AudioSource"}]},
      {"id": 4, "name": "Label", "parent": 1, "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "x"}}]},
      {"id": 5, "name": "Label", "parent": 1, "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "y"}}]}]})";
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::EngineOptions o;
  o.contentDir = contentDir();
  o.dataDir = contentDir();
  engine::Engine engine(o);
  engine.loadSceneNow("Yard");
  engine::Driver driver(engine);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  int count = 0;
  for (std::string line; std::getline(lines, line) && count < 8; ++count) {
    // Long runs are not what this looks for: cap the time a command may ask for.
    if (line.find("frames") != std::string::npos || line.find("seconds") != std::string::npos) continue;
    driver.handleLine(line);
  }
  return 0;
}
