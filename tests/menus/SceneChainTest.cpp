// The whole scene chain from the game's start, driven by clicks the way a player goes through it:
// the start-up screen, the main menu, the level selection, the levels, the result screen and back;
// the shop's weapon carried into a level; survival from the menu; the sound switch; the ways back.
// A level is won with the developer's win key (`torvane --dev`): how each level is won by playing
// is the levels' own walkthroughs; here the scenes around them are under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuRun.h"
#include "core/Session.h"
#include "engine/audio/AudioListener.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "mission/CampaignLevel.h"
#include "mission/GamePlay.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using menustest::Json;
using menustest::MenuRun;
using torvane::LevelSelection;

namespace {

constexpr double kLimit = 8;  // no step of the chain takes longer than this, waits included
const std::string kResult = "ResultCanvas/LevelCompleteDialog/";

// A player's run from the game's start, with the developer switch on.
struct Chain : ::testing::Test {
  void SetUp() override {
    torvane::Session::of(run.engine()).developer = true;
    run.load("Startup");
    ASSERT_GE(run.untilScene("Mainmenu", kLimit), 0);
    run.frames(1);
  }

  // Waits for `scene`, then lets its first frames run; an ad in front is closed.
  void reach(const std::string& scene) {
    ASSERT_GE(run.untilScene(scene, kLimit), 0) << "still in " << run.scene();
    run.frames(2);
    closeAdInFront();
  }
  // An interstitial in front holds the game's keys and buttons, as on a phone: the player waits
  // for its close button and closes it.
  void closeAdInFront() {
    const std::string close = "AdSdk/Interstitial/Frame/Close";
    for (int i = 0; i < kLimit * 60 && adsdk::AdSdk::of(run.engine()).fullScreenAdShowing(); ++i) {
      const engine::GameObject* button = run.engine().findByPath(close);
      if (button && button->activeInHierarchy()) run.click(close);
      run.frames(1);
    }
    ASSERT_FALSE(adsdk::AdSdk::of(run.engine()).fullScreenAdShowing()) << "the ad in front did not close";
  }
  void key(const std::string& name) {
    run.send({{"cmd", "key"}, {"key", name}});
    run.frames(1);
  }
  // From the main menu's campaign choice to the gameplay scene on level `n`.
  void playFromMenu(int n) {
    run.click("MenuCanvas/CampaignButton");
    run.click("MenuCanvas/PlayButton");
    reach("LevelSelection");
    run.click("Canvas/LevelList/Content/Level " + std::to_string(n));
    reach("GameplayScene");
  }
  // The level's opening skipped as a player who has seen it would (its story pages, its opening
  // shots), and the briefing closed once the get-ready pause is over: the level is in play when
  // its top bar is up.
  void startLevel() {
    bool inPlay = false;
    for (int i = 0; i < 3 * kLimit * 10 && !inPlay; ++i) {
      std::string next;
      const Json listed = run.send(Json::object({{"cmd", "objects"}}));
      for (const Json& object : listed["objects"]) {
        const std::string path = object["path"];
        if (!object["active"].get<bool>()) continue;
        inPlay = inPlay || path == "HUD/TopPanel";
        if (path == "Overlay/SkipCutsceneButton" || path.ends_with("/SkipButton") || path == "Overlay/StartPanel/StartButton")
          next = path;
      }
      closeAdInFront();
      if (!inPlay && !next.empty()) {
        run.click(next);
        run.seconds(0.5);  // the next part of the opening comes up
      }
      run.seconds(0.1);
    }
    ASSERT_TRUE(inPlay) << "the level did not start";
  }
  // The level started and won, the end panel's continue.
  void winLevel() {
    startLevel();
    closeAdInFront();
    key("K");
    run.seconds(8);
    run.click("Overlay/EndLevelPanel/Continue");
    reach("GameOver");
  }
  // The reward box on the result screen opened and claimed (after level 1 and every third level).
  void claimReward(int n) {
    run.seconds(2.1);  // the box comes 2 s after the result
    EXPECT_EQ(run.shown("ItemRewardCanvas/OpenButton"), n == 1 || n % 3 == 0);
    if (!run.shown("ItemRewardCanvas/OpenButton")) return;
    run.click("ItemRewardCanvas/OpenButton");
    run.seconds(4.5);
    run.click("ItemRewardCanvas/BottomPanel/ClaimButton");
    run.frames(1);
  }
  // The level the gameplay scene plays: the one level group shown.
  int levelShown() {
    int shown = 0;
    for (const torvane::CampaignLevelInfo& level : campaign)
      if (run.shown("Level" + std::to_string(level.number))) shown = shown ? -1 : level.number;
    return shown;
  }
  std::string weaponInHand() {
    auto& weapons = run.component<shooter::PlayerWeapons>("Player/CameraRig/Main Camera/Weapons");
    return weapons.currentWeaponBehaviour()->gameObject().name();
  }

  MenuRun run{5};
  std::vector<torvane::CampaignLevelInfo> campaign = torvane::campaignLevels(run.engine());
  int levels = campaign.back().number;
};

}  // namespace

// Launch to the last level and back: each level won opens the next; the result screen's next
// button goes to the level selection with the next level chosen, and its play button starts it.
// After the last level the result screen has no next button and the main menu follows.
TEST_F(Chain, FromTheStartThroughEveryLevelAndBackToTheMenu) {
  for (std::size_t i = 0; i < campaign.size(); ++i) ASSERT_EQ(campaign[i].number, static_cast<int>(i) + 1) << "the levels are 1, 2, 3 …";
  playFromMenu(1);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    EXPECT_FALSE(torvane::GamePlay::instance->testing);
    EXPECT_EQ(levelShown(), n);
    winLevel();
    EXPECT_EQ(run.saved().levelsUnlocked, n + 1);
    claimReward(n);
    EXPECT_EQ(run.shown(kResult + "NextButton"), n < levels);
    if (n == levels) break;
    run.click(kResult + "NextButton");
    reach("LevelSelection");
    EXPECT_EQ(LevelSelection::instance().CurrentLevel, n + 1);
    run.click("Canvas/PlayButton");
    reach("GameplayScene");
  }
  run.click(kResult + "MainMenuButton");
  reach("Mainmenu");
  EXPECT_TRUE(run.errors().empty()) << run.errors();
  // Every level stays open; play on the level selection starts the last one.
  run.click("MenuCanvas/PlayButton");
  reach("LevelSelection");
  run.click("Canvas/PlayButton");
  reach("GameplayScene");
  EXPECT_EQ(levelShown(), levels);
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}

// Coins to money, a weapon bought and selected in the shop, and the next level played with it.
TEST_F(Chain, TheWeaponBoughtAndSelectedInTheShopIsTheOneInHand) {
  run.click("MenuCanvas/Coins/ConvertButton");
  run.click("DialogCanvas/MoneyConvertPanel/Window/Buttons/Ok");
  run.click("DialogCanvas/MoneyConvertPanel/Window/Buttons/Ok");
  run.click("DialogCanvas/MoneyConvertPanel/Window/Buttons/Cancel");
  EXPECT_EQ(run.saved().balance, 300);
  EXPECT_EQ(run.saved().coins, 0);
  run.click("MenuCanvas/ShopButton");
  reach("VehicleSelection");
  run.click("Canvas/WeaponList/Assault Rifle");
  run.click("Canvas/Details/BuyButton");
  run.click("DialogCanvas/BuyDialog/Window/Buttons/Ok");
  run.click("Canvas/Details/SelectButton");
  reach("Mainmenu");
  EXPECT_EQ(run.saved().balance, 0);
  EXPECT_EQ(run.saved().selectedCar, 1);
  playFromMenu(1);
  startLevel();
  EXPECT_EQ(weaponInHand(), "AssaultRifle");
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}

// Survival chosen in the menu: the level selection's play starts the arena, with the sound off as
// the menu left it.
TEST_F(Chain, SurvivalFromTheMenuStartsTheArenaAndTheSoundStaysOff) {
  run.click("MenuCanvas/SoundButton");
  run.click("MenuCanvas/SurvivalButton");
  run.click("MenuCanvas/PlayButton");
  reach("LevelSelection");
  run.click("Canvas/PlayButton");
  reach("GameplayScene");
  EXPECT_TRUE(run.shown("SurvivalProps"));
  EXPECT_EQ(levelShown(), 0);
  EXPECT_EQ(engine::AudioListener::volume(run.engine()), 0);
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}

// The ways back: the level selection's back button and the pause dialog's main menu lead to the
// main menu; the back key there leaves the game.
TEST_F(Chain, EveryWayBackLeadsToTheMainMenu) {
  run.click("MenuCanvas/PlayButton");
  reach("LevelSelection");
  run.click("Canvas/TopBar/BackButton");
  reach("Mainmenu");

  playFromMenu(1);
  startLevel();
  run.click("HUD/PauseButton");
  EXPECT_TRUE(run.shown("Overlay/PauseDialog"));
  run.click("Overlay/PauseDialog/Box/MainMenu");
  reach("Mainmenu");
  EXPECT_EQ(run.engine().timeScale(), 1);

  EXPECT_FALSE(run.engine().application().quitRequested());
  key("Escape");
  EXPECT_TRUE(run.engine().application().quitRequested());
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}
