#pragma once
// The ad controller as a run has it: the game's main menu scene, with its progress holder, its copy
// of the controller made from the template (the game's settings) and its balance text showing the
// money, on an ad network of the test's choice.
// The six event lists are heard in code; `events` keeps what was raised, in order, with the SDK's
// count of loads at that moment.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "adsdk/HouseAdView.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "engine/TempContent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenuu.h"
#include "menus/termandcondition.h"

namespace adstest {

struct Raised {
  std::string list;
  int loadsThen;
  bool operator==(const Raised&) const = default;
};

class AdController : public ::testing::Test {
 protected:
  void TearDown() override { e.reset(); }

  // A run on `network`; the first frame has run (the controller configured and started the SDK).
  void open(adsdk::NetworkMode network, bool reachable = true) {
    e.reset();
    engine::EngineOptions options;
    options.contentDir = TORVANE_CONTENT_DIR;
    options.dataDir = data.dir() + "/data";
    e = std::make_unique<engine::Engine>(options);
    if (!reachable) e->application().setInternetReachability(engine::NetworkReachability::NotReachable);
    sdk().setNetwork(network);
    // Not the run's first menu: its own interstitial request 2 s in stays out of the counts.
    torvane::termandcondition::FirstLaunch() = true;
    ASSERT_TRUE(e->loadSceneNow("Mainmenu"));
    ads = torvane::GoogleAdMobController::instance().get();
    menu = torvane::MainMenuu::Instance().controller.get();
    ASSERT_TRUE(ads && menu);
    balance = menu->balance.get();
    hear(*ads);
    e->tick(1.0 / 60);
  }

  void hear(torvane::GoogleAdMobController& c) {
    const std::pair<engine::EventList torvane::GoogleAdMobController::*, const char*> lists[] = {
        {&torvane::GoogleAdMobController::OnAdLoadedEvent, "loaded"},
        {&torvane::GoogleAdMobController::OnAdFailedToLoadEvent, "failed to load"},
        {&torvane::GoogleAdMobController::OnAdOpeningEvent, "opening"},
        {&torvane::GoogleAdMobController::OnAdFailedToShowEvent, "failed to show"},
        {&torvane::GoogleAdMobController::OnUserEarnedRewardEvent, "reward"},
        {&torvane::GoogleAdMobController::OnAdClosedEvent, "closed"}};
    for (const auto& [list, name] : lists)
      (c.*list).addListener([this, name = std::string(name)] { events.push_back({name, loads()}); });
  }

  adsdk::AdSdk& sdk() { return adsdk::AdSdk::of(*e); }
  int loads() { return sdk().counts().loads; }
  int count(const std::string& list) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Raised& r) { return r.list == list; }));
  }
  void seconds(double s) { e->runFrames(static_cast<int>(std::lround(s * 60))); }
  template <class Done>
  void until(Done done, double atMost = 20) {
    for (int i = 0; i < static_cast<int>(atMost * 60) && !done(); ++i) e->tick(1.0 / 60);
    ASSERT_TRUE(done()) << "not within " << atMost << " s";
  }
  engine::GameObject* at(const std::string& path) const { return e->findByPath(path); }
  std::string click(const std::string& path) { return engine::UiSystem::of(*e).click(*at(path)); }
  int money() const { return torvane::SingltonClass::Instance()->data->balance; }
  int savedMoney() const { return torvane::SaveLoadManager::LoadData()->balance; }
  int errors() const {
    int n = 0;
    for (const auto& line : e->log().lines()) n += line.level == engine::LogLevel::Error;
    return n;
  }

  enginetest::TempContent data;  // only its data folder: the templates are the game's own
  std::unique_ptr<engine::Engine> e;
  torvane::GoogleAdMobController* ads = nullptr;
  torvane::MainMenuu* menu = nullptr;
  engine::Text* balance = nullptr;
  std::vector<Raised> events;
};

}  // namespace adstest
