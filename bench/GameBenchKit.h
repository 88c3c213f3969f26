#pragma once
// What the game's benchmarks share: a data directory of their own, removed afterwards, and an
// engine on the game's content with every game type registered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

// Runs one headless frame per iteration, each timed on its own, and reports their median as
// `median_frame_us` (a frame of the engine's own stutter does not move it).
inline void timeFrames(benchmark::State& state, engine::Engine& e) {
  std::vector<double> frameSeconds;
  frameSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    e.tick(1.0 / 60);
    frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
  }
  if (frameSeconds.empty()) return;
  std::nth_element(frameSeconds.begin(), frameSeconds.begin() + frameSeconds.size() / 2, frameSeconds.end());
  state.counters["median_frame_us"] = frameSeconds[frameSeconds.size() / 2] * 1e6;
}

}  // namespace benchkit
