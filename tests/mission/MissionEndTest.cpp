// Mission end: the win with its paid score, celebration and leaderboard; every way of losing and
// when each reaches the result scene; pause holding every pending call; restart and leaving.
#include "MissionTestScene.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "mission/LeaderBoard.h"
#include "mission/TimerScript.h"

using namespace missiontest;
using torvane::GameOver;
using torvane::GamePlay;

namespace {

// SetUp runs 3.1 seconds past the first frame, just beyond the three-second get-ready pause, so
// each test begins in open play. g() looks the controller up on each call instead of keeping a
// reference, since loading a scene replaces it.
struct MissionEnd : ::testing::Test {
  void SetUp() override {
    s.load();
    s.startAndRun(3.1);
  }
  GamePlay& g() { return s.mission(); }
  std::string modelState() {
    return s.object("Player/CutsceneModel").getComponent<engine::Animator>()->currentState().name;
  }
  std::string scene() { return s.engine().activeSceneName(); }
  MissionScene s;
};

}  // namespace

// Times are checked by looking just before and just after each step. Counted from the win, the
// score is paid at about 1 second, the celebration starts at about 3 (0.95 + 0.1 + 1.9 + 0.1 =
// 3.05) and the leaderboard opens at about 7.
TEST_F(MissionEnd, AWinPaysTheScoreThenCelebratesThenShowsTheLeaderboard) {
  auto& data = *torvane::SingltonClass::Instance()->data;
  data.balance = 200;
  // A single objective makes one matching report enough to win.
  g().level[0].objectives = {"Gate"};
  g().Reward(0, 35);
  g().ObjectiveAcheived("Gate");
  s.seconds(0.95);
  EXPECT_EQ(data.balance, 200);
  s.seconds(0.1);
  EXPECT_EQ(data.balance, 235);
  // Loading the progress again shows that the payment (200 + 35) was also saved and not only
  // changed in memory.
  EXPECT_EQ(torvane::SaveLoadManager::LoadData()->balance, 235);
  EXPECT_FALSE(s.touchShown());
  EXPECT_FALSE(s.shown("HUD/Crosshair"));

  s.seconds(1.9);
  EXPECT_FALSE(s.shown("CutsceneCamera"));
  s.seconds(0.1);
  EXPECT_TRUE(s.shown("CutsceneCamera"));
  EXPECT_EQ(s.object("CutsceneCamera").transform().position(), s.object("Player/ThirdPersonCamPoint").transform().position());
  EXPECT_TRUE(s.shown("Player/CutsceneModel"));
  const std::string pose = modelState();
  // The pose name is "Victory" followed by a digit from 0 to 4. The test accepts each of the five,
  // so it does not depend on which one is played.
  EXPECT_EQ(pose.substr(0, 7), "Victory");
  EXPECT_GE(pose.back(), '0');
  EXPECT_LE(pose.back(), '4');
  EXPECT_TRUE(GameOver::leveldone());
  EXPECT_FALSE(GameOver::levelfail());
  EXPECT_TRUE(s.shown("Overlay/EndLevelPanel"));
  EXPECT_TRUE(s.shown("Overlay/SuccessUI"));
  EXPECT_FALSE(s.shown("HUD"));

  s.seconds(3.9);
  EXPECT_FALSE(s.shown("Overlay/LeaderBoard/LeaderBoardPanel"));
  s.seconds(0.1);
  EXPECT_TRUE(s.shown("Overlay/LeaderBoard/LeaderBoardPanel"));
  EXPECT_EQ(s.object("Overlay/LeaderBoard").getComponent<torvane::LeaderBoard>()->playerScore, 235);

  // The result scene waits for the player to close the end-of-level panel.
  s.seconds(20);
  EXPECT_EQ(scene(), "GameplayScene");
  // The flag was already set by the celebration. Clearing it here proves that closing the panel
  // sets it again for the result scene.
  GameOver::leveldone() = false;
  g().HideEndInstructionPanel();
  s.frames(1);
  EXPECT_EQ(scene(), "GameOver");
  EXPECT_TRUE(GameOver::leveldone());
  EXPECT_EQ(GameOver::Levelscore(), 35);  // the mission's score goes to the result screen
}

// Counted from the alert, the mission's own levelfail is set at about 2 seconds, the defeat pose
// plays at about 4 and the result scene loads at about 8. The mission's levelfail and
// GameOver::levelfail() are separate flags; the second is what the result scene is left with.
TEST_F(MissionEnd, OutOfAmmunitionReachesTheResultSceneEightSecondsAfterTheAlert) {
  g().level[0].objectives = {"Gate"};
  g().Reward(0, 7);
  g().NoAmmoAlert();
  EXPECT_FALSE(s.touchShown());
  EXPECT_FALSE(s.shown("HUD/Crosshair"));
  s.seconds(1.95);
  EXPECT_FALSE(g().levelfail);
  s.seconds(0.1);
  EXPECT_TRUE(g().levelfail);
  s.seconds(1.9);
  EXPECT_NE(modelState(), "Defeat");
  s.seconds(0.1);
  EXPECT_EQ(modelState(), "Defeat");
  EXPECT_TRUE(GameOver::levelfail());
  EXPECT_FALSE(GameOver::leveldone());
  s.seconds(3.9);
  EXPECT_FALSE(s.logged("failed"));
  EXPECT_EQ(scene(), "GameplayScene");
  s.seconds(0.1);
  EXPECT_TRUE(s.logged("failed"));
  EXPECT_EQ(scene(), "GameOver");
  EXPECT_EQ(GameOver::Levelscore(), 7);  // a loss carries its score too
}

TEST_F(MissionEnd, LossesAfterAWinChangeNothing) {
  g().level[0].objectives = {"Gate"};
  g().ObjectiveAcheived("Gate");
  g().TimeUp();
  g().GameOverCall();
  EXPECT_FALSE(g().levelfail);
  // Ten seconds is longer than the slowest loss tested here, so a defeat still pending would have
  // shown itself by now.
  s.seconds(10);
  EXPECT_EQ(modelState().substr(0, 7), "Victory");
  EXPECT_FALSE(GameOver::levelfail());
  EXPECT_EQ(scene(), "GameplayScene");
}

// Nothing clears a loss under way: a completing report then runs both endings, the defeat last.
TEST_F(MissionEnd, AWinAfterALossHasBegunRunsBothEndings) {
  g().level[0].objectives = {"Gate"};
  g().TimeUp();
  s.seconds(1);
  g().ObjectiveAcheived("Gate");
  // This is 2.1 seconds after time ran out but only 1.1 after the win was reported, so the ending
  // follows the delay that the loss started.
  s.seconds(1.1);
  EXPECT_EQ(modelState(), "Defeat");
  EXPECT_TRUE(s.shown("Overlay/EndLevelPanel"));
  EXPECT_TRUE(GameOver::levelfail());
  EXPECT_FALSE(GameOver::leveldone());
  // That makes 8.1 seconds since the loss began.
  s.seconds(6);
  EXPECT_EQ(scene(), "GameplayScene");  // Gameover does nothing once the level is won
}

TEST_F(MissionEnd, AnInnocentsDeathShowsTheMessageAndEndsTheMissionThreeSecondsLater) {
  g().CivilianKilled("You killed an innocent");
  EXPECT_TRUE(s.shown("HUD/ObjectiveNotifier"));
  EXPECT_EQ(s.textOf("HUD/ObjectiveNotifier"), "You killed an innocent");
  s.seconds(2.95);
  EXPECT_EQ(scene(), "GameplayScene");
  s.seconds(0.1);
  EXPECT_EQ(scene(), "GameOver");
  EXPECT_TRUE(GameOver::levelfail());
}

// One of the alert's two seconds passes before the pause. Thirty seconds of frames then leave the
// game clock exactly where it stood, and after Resume the call still needs its remaining second:
// it has not come at 0.95 and has at 1.05.
TEST_F(MissionEnd, PauseHoldsEveryPendingCallUntilResume) {
  g().NoAmmoAlert();
  s.seconds(1);
  g().PauseButtonClick();
  EXPECT_TRUE(s.shown("Overlay/PauseDialog"));
  const double stoodAt = s.engine().time();
  s.seconds(30);
  EXPECT_EQ(s.engine().time(), stoodAt);
  EXPECT_FALSE(g().levelfail);
  g().Resume();
  EXPECT_FALSE(s.shown("Overlay/PauseDialog"));
  s.seconds(0.95);
  EXPECT_FALSE(g().levelfail);
  s.seconds(0.1);
  EXPECT_TRUE(g().levelfail);
}

// On a slow frame the back key can go down and up before the game looks: the tap still pauses.
TEST_F(MissionEnd, ABackKeyTappedWithinOneFramePauses) {
  s.engine().input().queueKey(engine::Key::Escape, true);
  s.engine().input().queueKey(engine::Key::Escape, false);
  s.frames(1);
  EXPECT_TRUE(s.shown("Overlay/PauseDialog"));
}

TEST_F(MissionEnd, RestartAndMainMenuSetTheClockGoingBeforeTheyLoad) {
  g().PauseButtonClick();
  g().Restart();
  // The time scale is checked before a frame runs, while the old scene is still active. A clock
  // left at 0 by the pause would carry over into the next scene.
  EXPECT_EQ(s.engine().timeScale(), 1);
  s.frames(1);
  EXPECT_EQ(scene(), "GameplayScene");
  s.mission().PauseButtonClick();
  s.mission().mainmenu();
  EXPECT_EQ(s.engine().timeScale(), 1);
  s.frames(1);
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MissionEnd, SuccessAndEndLevelLoadTheResultSceneWithoutAFlag) {
  for (const char* op : {"Success", "EndLevel"}) {
    // Each operation gets its own scene, because the first one leaves gameplay for good.
    MissionScene t;
    t.load();
    t.startAndRun();
    t.mission().type().findOp(op)->call(t.mission(), {});
    t.frames(1);
    EXPECT_EQ(t.engine().activeSceneName(), "GameOver") << op;
    EXPECT_FALSE(GameOver::leveldone());
    EXPECT_FALSE(GameOver::levelfail());
  }
}

// Death in survival stops the timer, which in turn reports time up, so the mission counts as
// failed at once. The result scene follows about 6 seconds after the death.
TEST(MissionEndSurvival, ADeathStopsTheSurvivalTimerAndTheDefeatFollows) {
  MissionScene s(menuStartedScene());
  s.loadThroughMenus(1, torvane::MainMenuu::GameMode::Survival);
  s.startAndRun(3.1);
  auto& timer = *s.object("SurvivalManager").getComponent<torvane::TimerScript>();
  timer.RunTimer(40);
  s.seconds(5);
  s.mission().PlayerDeath();
  EXPECT_TRUE(GameOver::levelfail());
  EXPECT_FALSE(timer.isRunning());
  EXPECT_TRUE(s.shown("Overlay/SurvivalRecordPanel"));
  EXPECT_EQ(s.textOf("Overlay/SurvivalRecordPanel/CurrentTime"), timer.GetPlayerTime());
  EXPECT_EQ(s.textOf("Overlay/SurvivalRecordPanel/RecordTime"), "00:00:00");
  EXPECT_TRUE(s.mission().levelfail);  // the stop reported time up
  s.seconds(5.95);
  EXPECT_EQ(s.engine().activeSceneName(), "GameplayScene");
  s.seconds(0.1);
  EXPECT_EQ(s.engine().activeSceneName(), "GameOver");
}
