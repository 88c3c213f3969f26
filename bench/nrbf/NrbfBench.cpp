// The save file's encode and decode, in memory, for the record the game writes (five weapons) and
// for a long weapon list; plus the generic reader and writer alone.

#include <benchmark/benchmark.h>

#include "core/GameData.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using torvane::GameData;

GameData recordWithCars(std::size_t count) {
  GameData data;
  // Resized before the naming call, so that InitializeCarNames finds `count` entries in place.
  data.carData.resize(count);
  data.InitializeCarNames();
  return data;
}

void BM_EncodeGameData(benchmark::State& state) {
  const GameData data = recordWithCars(static_cast<std::size_t>(state.range(0)));
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    // clear() keeps the capacity, so later passes can reuse the buffer grown by the first.
    out.clear();
    torvane::EncodeGameData(data, out);
    benchmark::DoNotOptimize(out.data());
  }
  // The same record is encoded in each pass, so the size of the last output stands for them all.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_EncodeGameData)->Arg(5)->Arg(1000);

void BM_DecodeGameData(benchmark::State& state) {
  // Encoded once ahead of the loop; only decoding is timed.
  const auto bytes = torvane::EncodeGameData(recordWithCars(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    auto data = torvane::DecodeGameData(bytes);
    // An error marks the run as failed; the rest of this pass still executes, and the loop ends at
    // its next check.
    if (!data) state.SkipWithError(data.error().describe().c_str());
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeGameData)->Arg(5)->Arg(1000);

void BM_ReadGraph(benchmark::State& state) {
  const auto bytes = torvane::EncodeGameData(GameData());
  for (auto _ : state) {
    // Stops at the generic graph, with no conversion back to GameData.
    auto graph = torvane::nrbf::read(bytes);
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_ReadGraph);

void BM_WriteGraph(benchmark::State& state) {
  // The conversion to a graph is done beforehand, leaving just the writing in the timed loop.
  const auto graph = torvane::toGraph(GameData());
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    auto written = torvane::nrbf::writeTo(graph, out);
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_WriteGraph);

}  // namespace
