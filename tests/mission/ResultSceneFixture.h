#pragma once
// The game's own result scene, loaded the way the scene chain reaches it: a level chosen, an ad
// controller alive, the progress record on disk, and the flags the gameplay scene left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "engine/TempContent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "menus/LevelSelection.h"
#include "mission/GameOver.h"

namespace missiontest {

struct Visit {
  int level = 1;
  int totalLevels = 20;
  int levelsUnlocked = 1;
  int balance = 100;
  int totalScore = 0;
  int levelScore = 0;  // the mission's score the gameplay scene left
  bool won = false;
  bool lost = false;
};

class ResultScene : public ::testing::Test {
 protected:
  void TearDown() override { e.reset(); }

  // Loads "GameOver" and runs its first frame.
  void open(const Visit& v) {
    e.reset();  // one engine at a time: a new one must not remember an old one as the one before it
    torvane::GameData saved;
    saved.balance = v.balance;
    saved.TotalScore = v.totalScore;
    saved.levelsUnlocked = v.levelsUnlocked;
    std::string error;
    ASSERT_TRUE(torvane::SaveLoadManager::WriteRecord(savePath(), saved, error)) << error;
    engine::EngineOptions options;
    options.contentDir = TORVANE_CONTENT_DIR;
    options.dataDir = data.dir() + "/data";
    e = std::make_unique<engine::Engine>(options);
    auto& levels = *e->createObject("LevelSelection").addComponent<torvane::LevelSelection>();
    levels.totalLevels = v.totalLevels;
    levels.SetLevelSelectionInstance();
    torvane::LevelSelection::instance().CurrentLevel = v.level;
    // With the game's settings; it survives the load.
    ads = e->instantiate(*e->findTemplate("ads/AdController"))->getComponent<torvane::GoogleAdMobController>();
    torvane::GameOver::leveldone() = v.won;
    torvane::GameOver::levelfail() = v.lost;
    torvane::GameOver::Levelscore() = v.levelScore;
    ASSERT_TRUE(e->loadSceneNow("GameOver"));
    e->runFrames(1);
  }

  std::string savePath() const { return data.dir() + "/data/Saved GameData"; }
  torvane::GameData& record() const { return *torvane::SingltonClass::Instance()->data; }
  std::unique_ptr<torvane::GameData> savedRecord() const { return torvane::SaveLoadManager::LoadData(); }
  engine::GameObject& at(const std::string& path) const {
    engine::GameObject* found = e->findByPath(path);
    if (!found) throw std::runtime_error("no object '" + path + "' in the result scene");
    return *found;
  }
  bool shown(const std::string& path) const { return at(path).activeInHierarchy(); }
  std::string textOf(const std::string& path) const { return at(path).getComponent<engine::Text>()->text; }
  std::string click(const std::string& path) { return engine::UiSystem::of(*e).click(at(path)); }
  void expectLoaded(const std::string& scene);
  int errorCount() const {
    int n = 0;
    for (const auto& line : e->log().lines()) n += line.level == engine::LogLevel::Error;
    return n;
  }

  enginetest::TempContent data;  // only its data folder: the scenes are the game's own
  std::unique_ptr<engine::Engine> e;
  torvane::GoogleAdMobController* ads = nullptr;
};

// Paths of the result scene's objects.
inline const std::string kComplete = "ResultCanvas/LevelCompleteDialog";
inline const std::string kFailed = "ResultCanvas/LevelFailedDialog";
inline const std::string kScoreValue = "ResultCanvas/ResultValues/Level score value";
inline const std::string kRewardValue = "ResultCanvas/ResultValues/Level reward value";
inline const std::string kTotalValue = "ResultCanvas/ResultValues/Total value";
inline const std::string kBalanceValue = "ResultCanvas/ResultValues/Balance value";
inline const std::string kBox = "RewardBox";
inline const std::string kRewardCanvas = "ItemRewardCanvas";

}  // namespace missiontest
