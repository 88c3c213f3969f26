// Saving and loading the progress record as the game does: to the data directory, with the sync
// and rename of a durable save. The cost of the save path over the disk's own cost shows as the
// ratio of a save to a bare write, sync, rename and directory sync of the same bytes, timed in
// turns in the same run (goal: at most 1.3).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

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

// The least a durable replacement of the file can do: no encoding, no lock, one fixed name.
void bareDurableWrite(const std::string& dir, const std::vector<std::uint8_t>& bytes) {
  const std::string tmp = dir + "/bare.tmp";
  const std::string target = dir + "/bare";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    throw std::runtime_error("bare write failed");
  ::close(fd);
  if (::rename(tmp.c_str(), target.c_str()) != 0) throw std::runtime_error("bare rename failed");
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(d);
  ::close(d);
}

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_SaveDataAgainstBareWrite(benchmark::State& state) {
  DataDir dir;
  engine::Engine e(options(dir));
  torvane::GameData data;
  const std::vector<std::uint8_t> bytes = torvane::EncodeGameData(data);
  std::vector<double> save, bare;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto from = Clock::now();
    if (!torvane::SaveLoadManager::SaveData(data)) state.SkipWithError("save failed");
    save.push_back(std::chrono::duration<double, std::micro>(Clock::now() - from).count());
    from = Clock::now();
    bareDurableWrite(dir.path, bytes);
    bare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - from).count());
  }
  state.counters["save_us"] = median(save);
  state.counters["bare_us"] = median(bare);
  state.counters["ratio"] = median(save) / median(bare);
}
BENCHMARK(BM_SaveDataAgainstBareWrite)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(3);

void BM_LoadData(benchmark::State& state) {
  DataDir dir;
  engine::Engine e(options(dir));
  torvane::SaveLoadManager::SaveData(torvane::GameData());
  for (auto _ : state) benchmark::DoNotOptimize(torvane::SaveLoadManager::LoadData());
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
