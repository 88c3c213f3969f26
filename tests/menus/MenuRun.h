#pragma once
// One run of the game on its real content for the menu tests: a fresh data directory, the
// automation driver to click and to let time pass in headless frames of 1/60 s, and read-outs of
// the progress record, the save file, the sounds played, the URLs opened and the ad requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "core/GameData.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"

namespace menustest {

using Json = nlohmann::json;

class MenuRun {
 public:
  explicit MenuRun(std::uint64_t seed = 1, std::string contentDir = TORVANE_CONTENT_DIR) {
    char pattern[] = "/tmp/torvane-menus-XXXXXX";
    dataDir_ = mkdtemp(pattern);
    engine::EngineOptions options;
    options.contentDir = std::move(contentDir);
    options.dataDir = dataDir_;
    options.seed = seed;
    engine_ = std::make_unique<engine::Engine>(options);
    driver_ = std::make_unique<engine::Driver>(*engine_);
  }
  ~MenuRun() {
    driver_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  engine::Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }

  // Loads a scene at once, as the game's start does (its creation callbacks run here).
  void load(const std::string& scene) { ASSERT_TRUE(engine_->loadSceneNow(scene)) << errors(); }

  Json send(const Json& command) {
    Json answer = driver_->handle(command);
    EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    return answer;
  }
  void click(const std::string& path) { send({{"cmd", "click"}, {"path", path}}); }
  void frames(int n) { engine_->runFrames(n); }
  // Whole frames covering `s` seconds.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
  // Runs frame by frame until the scene changes; the game time it took (or -1 within `limit`).
  double untilScene(const std::string& scene, double limit = 10) {
    const double from = engine_->time();
    for (int i = 0; i < limit * 60 + 1; ++i) {
      if (engine_->activeSceneName() == scene) return engine_->time() - from;
      frames(1);
    }
    return -1;
  }
  std::string scene() const { return engine_->activeSceneName(); }

  engine::GameObject& at(const std::string& path) {
    engine::GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
  std::string textOf(const std::string& path) { return at(path).getComponentInChildren<engine::Text>(true)->text; }
  template <class T>
  T& component(const std::string& path) {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
  }

  torvane::GameData& data() { return *torvane::SingltonClass::Instance()->data; }
  // The record as the save file holds it now.
  torvane::GameData saved() {
    auto loaded = torvane::SaveLoadManager::LoadData();
    if (!loaded) throw std::runtime_error("no save file");
    return *loaded;
  }
  torvane::GoogleAdMobController& ads() { return *torvane::GoogleAdMobController::instance(); }
  // Interstitial attempts so far: one held and loaded is shown, otherwise one is asked for.
  int interstitialAttempts() { return ads().interstitialLoadsStarted + adsdk::AdSdk::of(*engine_).counts().shows; }

  // The clicks heard since the last call.
  int clicks() {
    int n = 0;
    const auto& records = engine::AudioSystem::of(*engine_).records();
    for (std::size_t i = seenRecords_; i < records.size(); ++i) n += records[i].clip == "click" ? 1 : 0;
    seenRecords_ = records.size();
    return n;
  }
  std::vector<std::string> urls() const { return engine_->application().openedURLs(); }
  bool logged(const std::string& line) const { return engine_->log().contains(line, engine::LogLevel::Info); }
  std::string errors() const {
    std::string out;
    for (const auto& line : engine_->log().lines())
      if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
  }

 private:
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
  std::size_t seenRecords_ = 0;
};

}  // namespace menustest
