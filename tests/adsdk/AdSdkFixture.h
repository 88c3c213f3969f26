#pragma once
// An engine on the game's content (the house ads' templates) with a data folder of its own, its
// SDK, and a recorder of notices: where each came from, and when its hand-over ran on the main
// thread.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adsdk/AdSdk.h"
#include "engine/Engine.h"
#include "engine/TempContent.h"

namespace adsdktest {

// Notices heard on the SDK's thread, and the actions they handed to the main thread.
class Recorder {
 public:
  explicit Recorder(adsdk::AdSdk& sdk) : sdk_(sdk) {}

  // A handler that notes `name` (and the thread it ran on) and hands the same name to the main thread.
  template <class... Args>
  auto note(std::string name) {
    return [this, name](Args...) {
      {
        std::lock_guard lock(mutex_);
        heard_.push_back(name);
        if (std::this_thread::get_id() == mainThread_) heardOnMain_ = true;
      }
      sdk_.executor().post([this, name] {
        ran_.push_back(name);
        ranAtFrame_.push_back(sdk_.engine().frameCount());
      });
    };
  }
  std::vector<std::string> heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  bool anyHeardOnMainThread() const {
    std::lock_guard lock(mutex_);
    return heardOnMain_;
  }
  const std::vector<std::string>& ran() const { return ran_; }
  const std::vector<std::uint64_t>& ranAtFrame() const { return ranAtFrame_; }

 private:
  adsdk::AdSdk& sdk_;
  const std::thread::id mainThread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::vector<std::string> heard_;
  bool heardOnMain_ = false;
  std::vector<std::string> ran_;  // main thread only
  std::vector<std::uint64_t> ranAtFrame_;
};

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override { make(1); }
  void TearDown() override { e.reset(); }

  void make(std::uint64_t seed) {
    e.reset();
    engine::EngineOptions options;
    options.contentDir = TORVANE_CONTENT_DIR;
    options.dataDir = data.dir() + "/data";
    options.seed = seed;
    e = std::make_unique<engine::Engine>(options);
  }
  adsdk::AdSdk& sdk() { return adsdk::AdSdk::of(*e); }
  void seconds(double s) { e->runFrames(static_cast<int>(std::lround(s * 60))); }
  // Runs frames until `done` or the time runs out; gives back the seconds it took.
  template <class Done>
  double until(Done done, double atMost = 20) {
    const double from = e->unscaledTime();
    for (int i = 0; i < static_cast<int>(atMost * 60) && !done(); ++i) e->tick(1.0 / 60);
    return e->unscaledTime() - from;
  }

  enginetest::TempContent data;  // only its data folder: the templates are the game's own
  std::unique_ptr<engine::Engine> e;
};

}  // namespace adsdktest
