#pragma once
// What the game's benchmarks share: a data directory of their own, removed afterwards, and an
// engine on the game's content with every game type registered.
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include "GameTypes.h"
#include "engine/Engine.h"

namespace benchkit {

struct DataDir {
  std::string path = [] {
    char pattern[] = "/tmp/torvane-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  ~DataDir() { std::filesystem::remove_all(path); }
};

inline std::unique_ptr<engine::Engine> gameEngine(const DataDir& dir) {
  engine::EngineOptions o;
  o.contentDir = TORVANE_CONTENT_DIR;
  o.dataDir = dir.path;
  torvane::registerAllTypes();
  return std::make_unique<engine::Engine>(o);
}

}  // namespace benchkit
