// Authoring at campaign size: loading the gameplay scene when it lists twelve campaign levels and
// the survival arena, and `--check-content` over all content (the shipped folder, and the same
// folder with twelve levels). Run on two cores: `taskset -c 0,1 build/release/bench/content/content_bench`.
//
// The twelve-level content is a scratch copy of content/ whose levels up to 12 that are not
// shipped yet are copies of levels 1-3 renumbered, listed by the gameplay scene a line each, as the
// campaign will list them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ContentCheck.h"
#include "GameTypes.h"
#include "core/Session.h"
#include "demo/DemoTypes.h"
#include "engine/Engine.h"
#include "engine/Json.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCampaignLevels = 12;

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

std::string scratchDir(const char* what) {
  std::string pattern = std::string("/tmp/torvane-") + what + "-XXXXXX";
  return mkdtemp(pattern.data());
}

// Level `number` made from a shipped level file: its root renamed and renumbered.
std::string renumberedLevel(const fs::path& shipped, int number) {
  engine::Json doc = engine::Json::parse(readText(shipped));
  engine::Json& root = doc["objects"][0];
  root["name"] = "Level" + std::to_string(number);
  for (engine::Json& c : root["components"])
    if (c["type"] == "CampaignLevel") c["fields"]["number"] = number;
  return doc.dump(1);
}

// A copy of content/ with the levels up to 12 that are not shipped yet added and the gameplay
// scene's level list grown to twelve.
struct TwelveLevelContent {
  std::string dir = scratchDir("twelve-levels");

  TwelveLevelContent() {
    const fs::path shipped = TORVANE_CONTENT_DIR;
    fs::copy(shipped, dir, fs::copy_options::recursive);
    std::string lines;
    for (int n = 4; n <= kCampaignLevels; ++n) {
      const std::string name = "Level" + std::to_string(n);
      if (fs::exists(shipped / "levels" / (name + ".json"))) continue;  // a shipped level, listed already
      const fs::path from = shipped / "levels" / ("Level" + std::to_string((n - 1) % 3 + 1) + ".json");
      writeText(fs::path(dir) / "levels" / (name + ".json"), renumberedLevel(from, n));
      lines += "  {\"id\": \"level" + std::to_string(n) + "\", \"template\": \"levels/" + name + "\"},\n";
    }
    std::string scene = readText(shipped / "scenes" / "GameplayScene.json");
    const std::string after = "\"template\": \"levels/Level3\"},\n";
    const std::size_t at = scene.find(after);
    if (at == std::string::npos) throw std::runtime_error("the gameplay scene no longer lists levels/Level3");
    scene.insert(at + after.size(), lines);
    writeText(fs::path(dir) / "scenes" / "GameplayScene.json", scene);
  }
  ~TwelveLevelContent() { fs::remove_all(dir); }
};

struct DataDir {
  std::string path = scratchDir("content-bench");
  ~DataDir() { fs::remove_all(path); }
};

std::unique_ptr<engine::Engine> gameEngine(const std::string& content, const DataDir& data) {
  torvane::registerAllTypes();
  demo::registerDemoTypes(engine::TypeRegistry::instance());
  engine::EngineOptions o;
  o.contentDir = content;
  o.dataDir = data.path;
  return std::make_unique<engine::Engine>(o);
}

// The scene as a level is started: every level's group built, level 1 played (its navigation
// mesh baked), the player, the HUD and overlay.
void BM_LoadGameplaySceneTwelveLevels(benchmark::State& state) {
  TwelveLevelContent content;
  DataDir data;
  auto e = gameEngine(content.dir, data);
  torvane::Session::of(*e).commandLineLevel = 1;
  if (!e->loadSceneNow("GameplayScene")) return state.SkipWithError("the gameplay scene was refused");
  if (!e->findByPath("Level12")) return state.SkipWithError("level 12 was not built");
  for (auto _ : state)
    if (!e->loadSceneNow("GameplayScene")) state.SkipWithError("the gameplay scene was refused");
}
BENCHMARK(BM_LoadGameplaySceneTwelveLevels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// `--check-content` as the game runs it, a fresh engine each time (nothing read is kept).
void checkAll(benchmark::State& state, const std::string& content) {
  DataDir data;
  for (auto _ : state) {
    auto e = gameEngine(content, data);
    const torvane::ContentReport report = torvane::checkAllContent(*e);
    if (!report.problems.empty()) return state.SkipWithError(report.problems.front().c_str());
    state.counters["files"] = report.files;
  }
}

void BM_CheckShippedContent(benchmark::State& state) { checkAll(state, TORVANE_CONTENT_DIR); }
BENCHMARK(BM_CheckShippedContent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CheckContentTwelveLevels(benchmark::State& state) {
  TwelveLevelContent content;
  checkAll(state, content.dir);
}
BENCHMARK(BM_CheckContentTwelveLevels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
