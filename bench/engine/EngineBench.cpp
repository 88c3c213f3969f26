// Engine overheads: per-frame callbacks, delayed calls, scene loading, object size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "engine/Engine.h"

namespace {

// Sum of the sizes asked of the replaced operator new at the end of the file. Freeing subtracts
// nothing, so the difference of two readings also counts blocks already released in between. Its
// constant initialisation comes before any allocation made by static constructors.
std::atomic<std::size_t> g_allocated{0};

struct Spinner : engine::Behaviour {
  TORVANE_COMPONENT(Spinner, engine::Behaviour)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void Spin() { ++ticks; }
  // The strings are what callers use: the scene written in BM_LoadScene sets "ticks", and
  // BM_DelayedCalls invokes "Spin". A renamed member needs both kept in step.
  static void reflect(engine::TypeBuilder<Spinner>& t) {
    t.field("ticks", &Spinner::ticks);
    t.op("Spin", &Spinner::Spin);
  }
};

std::string tempContent() {
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/torvane-bench-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::filesystem::create_directories(dir + "/scenes");
  std::filesystem::create_directories(dir + "/templates");
  return dir;
}

engine::EngineOptions options(const std::string& dir) {
  engine::EngineOptions o;
  o.contentDir = dir;
  o.dataDir = dir;
  return o;
}

// Engine overhead of a per-frame callback: a frame of N trivial components, per component.
void BM_PerFrameCallbacks(benchmark::State& state) {
  const std::string dir = tempContent();
  engine::Engine e(options(dir));
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e.createObject("S").addComponent<Spinner>();
  // One untimed frame, so that work done once for new components stays out of the figures.
  e.tick(1.0 / 60);
  for (auto _ : state) e.tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  // A rate inverted gives seconds per callback: 10000 callbacks in 100 µs make 1e-8, which the
  // console prints as 10n.
  state.counters["ns_per_callback"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PerFrameCallbacks)->Arg(10000);

// Scheduling N delayed calls, then firing them all.
void BM_DelayedCalls(benchmark::State& state) {
  const std::string dir = tempContent();
  engine::Engine e(options(dir));
  auto* s = e.createObject("S").addComponent<Spinner>();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Delays run from 0 to 0.996 s and then wrap (i = 997 gets 0 again), so each one lies within
    // the single 1.0 s tick that follows.
    for (int i = 0; i < n; ++i) s->invoke("Spin", 0.001 * (i % 997));
    e.tick(1.0);
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DelayedCalls)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_LoadScene(benchmark::State& state) {
  const std::string dir = tempContent();
  const int n = static_cast<int>(state.range(0));
  {
    // The stream has a scope of its own, so the file is flushed and closed before the engine reads
    // it.
    std::ofstream out(dir + "/scenes/Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < n; ++i) {
      out << (i ? "," : "") << "{\"id\": " << i << ", \"name\": \"Object" << i << "\", \"position\": [" << i << ", 0, 1]";
      // Objects come in families of ten: 20 is a root and 21 to 29 name it as parent, so a parent
      // is always written before its children.
      if (i % 10) out << ", \"parent\": " << (i - i % 10);
      out << ", \"components\": [{\"type\": \"Spinner\", \"fields\": {\"ticks\": " << i << "}}]}";
    }
    out << "]}";
  }
  engine::TypeRegistry::instance().add<Spinner>();
  engine::Engine e(options(dir));
  for (auto _ : state) {
    if (!e.loadSceneNow("Big")) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// Heap bytes of one empty object with its transform, as the engine keeps it.
void BM_EmptyObjectBytes(benchmark::State& state) {
  const std::string dir = tempContent();
  engine::Engine e(options(dir));
  const int n = 10000;
  double perObject = 0;
  for (auto _ : state) {
    const std::size_t before = g_allocated;
    for (int i = 0; i < n; ++i) e.createObject("");
    perObject = static_cast<double>(g_allocated - before) / n;
    // The byte count has been taken by now, so the cleanup affects neither it nor the time.
    state.PauseTiming();
    for (auto* o : e.rootObjects()) e.destroy(*o);
    e.tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["bytes_per_object"] = perObject;
  state.counters["sizeof_GameObject"] = sizeof(engine::GameObject);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EmptyObjectBytes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

TORVANE_DEFINE_TYPE(Spinner)

void* operator new(std::size_t size) {
  // Counts the size requested, without malloc's own rounding and headers. The default new[]
  // forwards here and is counted too.
  g_allocated += size;
  // malloc(0) may return null, which would be taken for exhausted memory, hence at least one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
