// The main menu scene, driven through its buttons: the economy (coins to money, the rewarded video),
// the mode, the sound switch, the links, quitting, and the waits around the ad attempt before each
// scene change.
#include <gtest/gtest.h>

#include <fstream>

#include "MenuRun.h"
#include "core/Session.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "menus/MainMenuu.h"
#include "menus/termandcondition.h"

using menustest::MenuRun;
using torvane::MainMenuu;

namespace {

const std::string kConvert = "DialogCanvas/MoneyConvertPanel/Window/Buttons/Ok";
const std::string kCloseConvert = "DialogCanvas/MoneyConvertPanel/Window/Buttons/Cancel";
const std::string kPanelMoney = "DialogCanvas/MoneyConvertPanel/Window/Money/Value";
const std::string kPanelCoins = "DialogCanvas/MoneyConvertPanel/Window/Coins/Value";

struct MainMenu : ::testing::Test {
  void SetUp() override {
    run.load("Mainmenu");
    run.frames(1);
    run.clicks();
  }
  bool convertable() { return run.component<engine::Button>(kConvert).interactable; }
  MenuRun run;
};

}  // namespace

TEST_F(MainMenu, FirstFrameShowsTheMoneyAndPlaysTheMenuMusic) {
  EXPECT_EQ(run.textOf("MenuCanvas/Money/Value"), "100");
  EXPECT_EQ(run.textOf("MenuCanvas/Coins/Value"), "2");
  const auto music = engine::AudioSystem::of(run.engine()).recordsOf("menu");
  ASSERT_FALSE(music.empty());
  EXPECT_NEAR(run.component<engine::AudioSource>("Music").volume, 0.9f, 1e-6);
  EXPECT_TRUE(run.ads().isInternet);
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Campaign);
}

// Fresh save (100 money, 2 coins): two conversions, then nothing; the button's state is set only
// when the panel opens.
TEST_F(MainMenu, CoinsBecomeMoneyOneAtATimeAndEachIsSavedAtOnce) {
  run.click("MenuCanvas/Coins/ConvertButton");
  EXPECT_TRUE(run.shown("DialogCanvas/MoneyConvertPanel"));
  EXPECT_EQ(run.textOf(kPanelMoney), "100");
  EXPECT_EQ(run.textOf(kPanelCoins), "2");
  EXPECT_TRUE(convertable());
  EXPECT_EQ(run.clicks(), 1);

  run.click(kConvert);
  EXPECT_EQ(run.saved().balance, 200);
  EXPECT_EQ(run.saved().coins, 1);
  run.click(kConvert);
  EXPECT_EQ(run.saved().balance, 300);
  EXPECT_EQ(run.saved().coins, 0);
  EXPECT_EQ(run.clicks(), 2);
  for (const char* text : {"MenuCanvas/Money/Value", kPanelMoney.c_str()}) EXPECT_EQ(run.textOf(text), "300");
  for (const char* text : {"MenuCanvas/Coins/Value", kPanelCoins.c_str()}) EXPECT_EQ(run.textOf(text), "0");

  EXPECT_TRUE(convertable());  // still as it was when the panel opened
  run.click(kConvert);
  EXPECT_EQ(run.data().balance, 300);
  EXPECT_EQ(run.clicks(), 0);  // no coin: no change, no sound

  run.click(kCloseConvert);
  EXPECT_FALSE(run.shown("DialogCanvas/MoneyConvertPanel"));
  run.click("MenuCanvas/Coins/ConvertButton");
  EXPECT_FALSE(convertable());
}

TEST_F(MainMenu, ARewardedVideoPaysTwoHundredAndFiftyShownAndSaved) {
  run.click("MenuCanvas/FreeMoneyButton");
  EXPECT_TRUE(run.shown("DialogCanvas/WatchVideoPanel"));
  const int loads = run.ads().rewardedLoadsStarted;
  run.click("DialogCanvas/WatchVideoPanel/Window/Buttons/Ok");
  EXPECT_FALSE(run.shown("DialogCanvas/WatchVideoPanel"));
  EXPECT_EQ(run.ads().rewardedLoadsStarted, loads + 1);  // none held yet: one is asked for
  EXPECT_EQ(run.clicks(), 2);

  MainMenuu::Instance().controller->RewardedMoney();
  EXPECT_EQ(run.textOf("MenuCanvas/Money/Value"), "350");
  EXPECT_EQ(run.saved().balance, 350);
  EXPECT_EQ(run.clicks(), 0);

  run.click("MenuCanvas/FreeMoneyButton");
  run.click("DialogCanvas/WatchVideoPanel/Window/Buttons/Cancel");
  EXPECT_FALSE(run.shown("DialogCanvas/WatchVideoPanel"));
  EXPECT_EQ(run.ads().rewardedLoadsStarted, loads + 1);
  EXPECT_EQ(run.clicks(), 2);

  // The scene may connect a failed video to the no-video panel.
  MainMenuu::Instance().controller->NoVideoYet();
  EXPECT_TRUE(run.shown("DialogCanvas/NoVideoPanel"));
  EXPECT_TRUE(run.logged("<color=orange> Failed to get reward </color>"));
  run.click("DialogCanvas/NoVideoPanel/Window/Buttons/Ok");
  EXPECT_FALSE(run.shown("DialogCanvas/NoVideoPanel"));
  EXPECT_EQ(run.clicks(), 0);
}

// With no ad controller in the run the menu behaves as without a network: the offer closes with
// nothing shown and nothing paid, and leaving still reaches the next scene after its waits.
TEST_F(MainMenu, WithoutAnAdControllerTheOfferClosesAndPlayStillLeaves) {
  torvane::GoogleAdMobController::instance().reset();
  run.click("MenuCanvas/FreeMoneyButton");
  run.click("DialogCanvas/WatchVideoPanel/Window/Buttons/Ok");
  EXPECT_FALSE(run.shown("DialogCanvas/WatchVideoPanel"));
  EXPECT_EQ(run.data().balance, 100);
  run.click("MenuCanvas/PlayButton");
  EXPECT_GE(run.untilScene("LevelSelection"), 0);
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}

// Play: the overlay and the save at once, an interstitial attempt 1.5 s later, the level selection
// 2 s after that. The shop: 1 s, the attempt, 1 s more.
TEST_F(MainMenu, LeavingWaitsAroundAnInterstitialAttempt) {
  struct Case {
    const char* button;
    const char* scene;
    double adAfter;
    double sceneAfter;
  };
  for (const Case& c : {Case{"MenuCanvas/PlayButton", "LevelSelection", 1.5, 3.5}, Case{"MenuCanvas/ShopButton", "VehicleSelection", 1, 2}}) {
    SCOPED_TRACE(c.button);
    MenuRun fresh;
    fresh.load("Mainmenu");
    fresh.seconds(2.5);  // past the first menu's own ad request
    fresh.data().balance = 150;
    fresh.clicks();
    fresh.click(c.button);
    EXPECT_TRUE(fresh.shown("LoadingCanvas/Loading"));
    EXPECT_EQ(fresh.clicks(), 1);
    if (std::string(c.scene) == "LevelSelection") {
      EXPECT_EQ(fresh.saved().balance, 150);
    }
    const int attempts = fresh.interstitialAttempts();
    fresh.seconds(c.adAfter - 0.05);
    EXPECT_EQ(fresh.interstitialAttempts(), attempts);
    fresh.seconds(0.1);
    EXPECT_EQ(fresh.interstitialAttempts(), attempts + 1);
    const double rest = fresh.untilScene(c.scene);
    EXPECT_NEAR(c.adAfter + 0.05 + rest, c.sceneAfter, 0.02);
    EXPECT_TRUE(fresh.errors().empty()) << fresh.errors();
  }
}

TEST_F(MainMenu, OnlyTheFirstMenuOfARunRequestsAnInterstitial) {
  EXPECT_TRUE(torvane::termandcondition::FirstLaunch());
  const int loads = run.ads().interstitialLoadsStarted;
  run.seconds(1.9);
  EXPECT_EQ(run.ads().interstitialLoadsStarted, loads);
  run.seconds(0.2);
  EXPECT_EQ(run.ads().interstitialLoadsStarted, loads + 1);
  run.load("Mainmenu");
  run.seconds(3);
  EXPECT_EQ(run.ads().interstitialLoadsStarted, loads + 1);
}

TEST_F(MainMenu, TheModeChosenHoldsUntilTheNextMenu) {
  run.click("MenuCanvas/SurvivalButton");
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Survival);
  EXPECT_TRUE(run.shown("MenuCanvas/SurvivalButton/Selected"));
  EXPECT_FALSE(run.shown("MenuCanvas/CampaignButton/Selected"));
  EXPECT_EQ(run.clicks(), 1);
  run.click("MenuCanvas/ShopButton");
  ASSERT_GE(run.untilScene("VehicleSelection"), 0);
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Survival);
  run.load("Mainmenu");
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Campaign);
  EXPECT_TRUE(run.shown("MenuCanvas/CampaignButton/Selected"));
}

// The mute switch is the global listener volume: it lasts across scenes, and a later menu shows it.
TEST_F(MainMenu, SoundOffStaysOffInTheNextScenes) {
  run.click("MenuCanvas/SoundButton");
  EXPECT_EQ(engine::AudioListener::volume(run.engine()), 0);
  EXPECT_FALSE(run.shown("MenuCanvas/SoundButton/Icon"));
  EXPECT_TRUE(run.shown("MenuCanvas/SoundButton/IconOff"));
  EXPECT_EQ(run.clicks(), 0);
  run.load("LevelSelection");
  run.frames(2);
  EXPECT_EQ(engine::AudioListener::volume(run.engine()), 0);
  const auto music = engine::AudioSystem::of(run.engine()).recordsOf("menu");
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music.back().audibleVolume, 0);  // the level selection's music, started silent
  run.load("Mainmenu");
  run.frames(1);
  EXPECT_TRUE(run.shown("MenuCanvas/SoundButton/IconOff"));
  run.click("MenuCanvas/SoundButton");
  EXPECT_EQ(engine::AudioListener::volume(run.engine()), 1);
  EXPECT_TRUE(run.shown("MenuCanvas/SoundButton/Icon"));
}

TEST_F(MainMenu, LinksOpenThroughTheUrlOpenerAndTheRatingPopupOpens) {
  run.click("MenuCanvas/PrivacyButton");
  run.click("MenuCanvas/MoreGamesButton");
  EXPECT_EQ(run.urls(), (std::vector<std::string>{"https://torvane.example/privacy", "https://torvane.example/games"}));
  EXPECT_FALSE(run.shown("DialogCanvas/RatePopup"));
  run.click("MenuCanvas/RateButton");
  EXPECT_TRUE(run.shown("DialogCanvas/RatePopup"));
  EXPECT_EQ(run.clicks(), 3);
}

TEST_F(MainMenu, QuitAndTheBackKeyLeaveTheGameAtOnce) {
  run.click("MenuCanvas/QuitButton");
  EXPECT_TRUE(run.engine().application().quitRequested());
  EXPECT_EQ(run.clicks(), 0);

  MenuRun other;
  other.load("Mainmenu");
  other.frames(1);
  other.send({{"cmd", "key"}, {"key", "Escape"}, {"state", "down"}});
  EXPECT_FALSE(other.engine().application().quitRequested());
  other.frames(1);
  EXPECT_TRUE(other.engine().application().quitRequested());
}

// A save file that could not be read is told once, on the first menu after the start that found it.
TEST(MainMenuNotice, ASetAsideSaveFileIsToldOnce) {
  MenuRun run;
  std::ofstream(run.dataDir() + "/Saved GameData") << "not a save file";
  run.load("Mainmenu");
  run.frames(1);
  ASSERT_TRUE(run.shown("DialogCanvas/SaveFileNotice"));
  const std::string notice = run.textOf("DialogCanvas/SaveFileNotice/Window/Message");
  EXPECT_NE(notice.find("Your saved progress could not be loaded."), std::string::npos) << notice;
  EXPECT_NE(notice.find("Saved GameData.damaged"), std::string::npos) << notice;
  run.click("DialogCanvas/SaveFileNotice/Window/Buttons/Ok");
  EXPECT_FALSE(run.shown("DialogCanvas/SaveFileNotice"));
  run.load("Mainmenu");
  run.frames(1);
  EXPECT_FALSE(run.shown("DialogCanvas/SaveFileNotice"));
}
