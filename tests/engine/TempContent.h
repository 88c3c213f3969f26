#pragma once
// A throw-away content folder for tests: write scene and template files, get an engine on it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace enginetest {

class TempContent {
 public:
  TempContent() {
    char pattern[] = "/tmp/torvane-test-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::filesystem::create_directories(dir_ + "/scenes");
    std::filesystem::create_directories(dir_ + "/templates");
    std::filesystem::create_directories(dir_ + "/data");
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }
  void write(const std::string& relative, const std::string& text) const {
    const auto path = std::filesystem::path(dir_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  void scene(const std::string& name, const std::string& objectsJson) const {
    write("scenes/" + name + ".json", "{\"objects\": " + objectsJson + "}");
  }
  void templ(const std::string& name, const std::string& objectsJson) const {
    write("templates/" + name + ".json", "{\"objects\": " + objectsJson + "}");
  }
  // Scenes of the game's own in this folder, on the real templates, styles, sounds, animators,
  // clips, fonts, models and textures (linked, not copied).
  void borrowRealContent(const std::string& realContentDir) const {
    namespace fs = std::filesystem;
    fs::remove_all(fs::path(dir_) / "templates");
    for (const char* shared : {"templates", "styles", "audio", "animators", "animations", "fonts", "models", "textures"})
      fs::create_directory_symlink(fs::path(realContentDir) / shared, fs::path(dir_) / shared);
  }
  std::unique_ptr<engine::Engine> engine(std::uint64_t seed = 1) const {
    engine::EngineOptions o;
    o.contentDir = dir_;
    o.dataDir = dir_ + "/data";
    o.seed = seed;
    return std::make_unique<engine::Engine>(o);
  }

 private:
  std::string dir_;
};

// The error lines of an engine's log, one a line.
inline std::string errorsOf(engine::Engine& engine) {
  std::string out;
  for (const auto& line : engine.log().lines())
    if (line.level == engine::LogLevel::Error) out += line.text + "\n";
  return out;
}

}  // namespace enginetest
