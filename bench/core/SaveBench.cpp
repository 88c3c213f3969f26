// Saving and loading the progress record as the game does: to the data directory, with the sync
// and rename of a durable save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/SaveLoadManager.h"
#include "engine/Engine.h"

namespace {

struct DataDir {
  std::string path = [] {
    char pattern[] = "/tmp/torvane-save-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  ~DataDir() { std::filesystem::remove_all(path); }
};

engine::EngineOptions options(const DataDir& dir) {
  engine::EngineOptions o;
  o.contentDir = dir.path;
  o.dataDir = dir.path;
  return o;
}

void BM_SaveData(benchmark::State& state) {
  DataDir dir;
  engine::Engine e(options(dir));
  torvane::GameData data;
  for (auto _ : state) {
    ++data.balance;
    if (!torvane::SaveLoadManager::SaveData(data)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadData(benchmark::State& state) {
  DataDir dir;
  engine::Engine e(options(dir));
  torvane::SaveLoadManager::SaveData(torvane::GameData());
  for (auto _ : state) benchmark::DoNotOptimize(torvane::SaveLoadManager::LoadData());
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
