// The result screen: pay-out, unlock rule and saving after a win, the stopped clock after a loss,
// the dialogs per flag, the music, and the buttons.
#include "ResultSceneFixture.h"

#include "core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace torvane;
using namespace missiontest;

namespace {

struct WinCase {
  const char* what;
  Visit visit;
  int levelsUnlockedAfter;
  int balanceAfter;
  bool nextButtonShown;
};

const WinCase kWins[] = {
    {"the highest unlocked level opens the next",
     {.level = 4, .levelsUnlocked = 4, .balance = 500, .levelScore = 35, .won = true}, 5, 600, true},
    {"an earlier level opens nothing", {.level = 2, .levelsUnlocked = 4, .balance = 500, .won = true}, 4, 600, true},
    {"the last level has no next level but unlocks past the end",
     {.level = 20, .totalLevels = 20, .levelsUnlocked = 20, .balance = 40, .won = true}, 21, 140, false},
};

}  // namespace

// The scene a button asked for is loaded, or refused when it is not part of the game yet.
void missiontest::ResultScene::expectLoaded(const std::string& scene) {
  if (e->scenePath(scene)) {
    // A scene of the game: it is loaded at the end of the frame (names compare without case).
    EXPECT_TRUE(e->scenePath(e->activeSceneName()) == e->scenePath(scene)) << e->activeSceneName();
  } else {
    // Not part of the game yet: the engine refuses the load and nothing else changes.
    EXPECT_TRUE(e->log().contains("Scene '" + scene + "' couldn't be loaded: there is no scene of that name",
                                  engine::LogLevel::Error));
    EXPECT_EQ(e->activeSceneName(), "GameOver");
  }
}

namespace {

std::string musicClip() {
  auto& source = *SoundManager::Instance->audioSource;
  return source.clip ? source.clip->name() : "";
}

}  // namespace

TEST_F(ResultScene, AWinPaysTheRewardUnlocksByTheRuleAndSaves) {
  for (const WinCase& c : kWins) {
    SCOPED_TRACE(c.what);
    open(c.visit);
    EXPECT_EQ(record().levelsUnlocked, c.levelsUnlockedAfter);
    EXPECT_EQ(record().balance, c.balanceAfter);
    const auto saved = savedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelsUnlocked, c.levelsUnlockedAfter);
    EXPECT_EQ(saved->balance, c.balanceAfter);
    EXPECT_EQ(GameOver::LevelReward(), 100);

    EXPECT_TRUE(shown(kComplete));
    EXPECT_FALSE(shown(kFailed));
    const std::string money = std::to_string(c.balanceAfter);
    EXPECT_EQ(textOf(kTotalValue), money);
    EXPECT_EQ(textOf(kBalanceValue), money);
    EXPECT_EQ(textOf(kRewardValue), "100");
    EXPECT_EQ(textOf(kScoreValue), std::to_string(c.visit.levelScore));  // the mission's score
    EXPECT_EQ(saved->TotalScore, c.visit.totalScore + c.visit.levelScore);
    EXPECT_EQ(shown(kComplete + "/NextButton"), c.nextButtonShown);

    EXPECT_EQ(musicClip(), "level_complete");
    EXPECT_FLOAT_EQ(SoundManager::Instance->audioSource->volume, 1.0f);
    EXPECT_EQ(adsdk::AdSdk::of(*e).counts().loads, 1);  // nothing loaded yet: the request starts a load
    EXPECT_EQ(e->timeScale(), 1);
    EXPECT_FALSE(GameOver::leveldone());
    EXPECT_EQ(errorCount(), 0);
  }
}

TEST_F(ResultScene, ALossStopsTheClockAndShowsTheTotalScoreAndTheMoney) {
  open({.level = 3, .levelsUnlocked = 3, .balance = 250, .totalScore = 30, .levelScore = 12, .lost = true});
  EXPECT_EQ(e->timeScale(), 0);
  EXPECT_TRUE(shown(kFailed));
  EXPECT_FALSE(shown(kComplete));
  EXPECT_EQ(textOf(kTotalValue), "42");
  EXPECT_EQ(textOf(kScoreValue), "12");  // a loss shows the mission's score too
  EXPECT_EQ(textOf(kBalanceValue), "$250");
  EXPECT_EQ(textOf(kRewardValue), "0");
  EXPECT_EQ(GameOver::LevelReward(), 0);
  const auto saved = savedRecord();
  EXPECT_EQ(saved->balance, 250);
  EXPECT_EQ(saved->levelsUnlocked, 3);
  EXPECT_EQ(musicClip(), "level_fail");
  EXPECT_FLOAT_EQ(SoundManager::Instance->audioSource->volume, 0.8f);
  EXPECT_EQ(adsdk::AdSdk::of(*e).counts().loads, 0);
  e->setTimeScale(1);
  e->runFrames(240);  // no reward box after a loss, even at level 3
  EXPECT_FALSE(shown(kBox));
  EXPECT_FALSE(GameOver::levelfail());
}

TEST_F(ResultScene, BothFlagsShowTheWinThenTheLossAndNoFlagShowsTheProgressWithoutPaying) {
  open({.level = 2, .levelsUnlocked = 2, .balance = 500, .won = true, .lost = true});
  EXPECT_TRUE(shown(kComplete));
  EXPECT_TRUE(shown(kFailed));
  EXPECT_EQ(e->timeScale(), 0);
  EXPECT_EQ(record().balance, 600);
  EXPECT_EQ(record().levelsUnlocked, 3);
  EXPECT_EQ(textOf(kBalanceValue), "$600");  // the failed dialog wrote last

  // The flags were used up: a second visit without a new mission shows the complete dialog with
  // the progress as it stands, and pays, unlocks and saves nothing.
  e->setTimeScale(1);
  ASSERT_TRUE(e->loadSceneNow("GameOver"));
  e->runFrames(1);
  EXPECT_TRUE(shown(kComplete));
  EXPECT_FALSE(shown(kFailed));
  EXPECT_EQ(textOf(kBalanceValue), "600");
  EXPECT_EQ(textOf(kRewardValue), "0");
  EXPECT_EQ(record().balance, 600);
  EXPECT_EQ(record().levelsUnlocked, 3);
  EXPECT_EQ(savedRecord()->balance, 600);
  EXPECT_EQ(e->timeScale(), 1);
  EXPECT_TRUE(shown(kComplete + "/MainMenuButton"));
}

TEST_F(ResultScene, ButtonsSetTheClockGoingShowLoadingAndAskForTheirScene) {
  struct ButtonCase {
    Visit visit;
    std::string button;
    std::string scene;
    int levelAfter;
  };
  const ButtonCase cases[] = {
      {{.level = 3, .levelsUnlocked = 3, .won = true}, kComplete + "/NextButton", "LevelSelection", 4},
      {{.level = 3, .lost = true}, kFailed + "/RestartButton", "GamePlayScene", 3},
      {{.level = 3, .lost = true}, kFailed + "/MainMenuButton", "MainMenu", 3},
      {{.level = 3, .levelsUnlocked = 3, .won = true}, kComplete + "/MainMenuButton", "MainMenu", 3},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    open(c.visit);
    ASSERT_EQ(click(c.button), "");
    EXPECT_EQ(e->timeScale(), 1);
    EXPECT_TRUE(shown("LoadingCanvas/Loading"));
    EXPECT_EQ(LevelSelection::instance().CurrentLevel, c.levelAfter);
    EXPECT_EQ(engine::AudioSystem::of(*e).recordsOf("click").size(), 1u);
    e->runFrames(2);
    expectLoaded(c.scene);
  }
}

// Return takes a dialog's default button (next level after a win, restart after a loss), Escape
// its way back (the main menu).
TEST_F(ResultScene, ReturnAndEscapePressTheDialogsButtons) {
  struct KeyCase {
    Visit visit;
    engine::Key key;
    std::string scene;
  };
  const KeyCase cases[] = {
      {{.level = 3, .levelsUnlocked = 3, .won = true}, engine::Key::Return, "LevelSelection"},
      {{.level = 3, .lost = true}, engine::Key::Return, "GamePlayScene"},
      {{.level = 3, .lost = true}, engine::Key::Escape, "MainMenu"},
      {{.level = 3, .levelsUnlocked = 3, .won = true}, engine::Key::Escape, "MainMenu"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(engine::keyName(c.key)) + " → " + c.scene);
    open(c.visit);
    e->input().queueKey(c.key, true);
    e->runFrames(1);
    e->input().queueKey(c.key, false);
    EXPECT_EQ(engine::AudioSystem::of(*e).recordsOf("click").size(), 1u);
    e->runFrames(2);
    expectLoaded(c.scene);
  }
}
