// Scene files are data anyone can edit: any text must be refused with a SceneError or built,
// never crash, hang or leak.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"

namespace {
engine::Engine& fuzzEngine() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/torvane-fuzz-XXXXXX";
    std::string d = mkdtemp(pattern);
    std::filesystem::create_directories(d + "/templates");
    return d;
  }();
  static engine::Engine engine([] {
    engine::EngineOptions o;
    o.contentDir = dir;
    o.dataDir = dir;
    return o;
  }());
  return engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    fuzzEngine().checkSceneText(text, "fuzz.json");
  } catch (const engine::SceneError&) {
  }
  return 0;
}
