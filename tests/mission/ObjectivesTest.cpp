// Objectives and score: ticking off reports, the completion test and its once-only scheduling,
// rewards and pop-ups, lost points, and the HUD outlets other parts write to.
#include "MissionTestScene.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/audio/AudioSource.h"

using namespace missiontest;
using torvane::GamePlay;

namespace {

// A mission in play (past the get-ready pause) on level 1 of the fixture.
struct Objectives : ::testing::Test {
  void SetUp() override {
    s.load();
    s.startAndRun(3.1);
  }
  GamePlay& g() { return s.mission(); }
  // Level 1 sits at index 0. The reference is to the running mission's own data, so a test that
  // changes objectives or targetScore here alters what the next report is judged against.
  torvane::Levels& level() { return g().level[0]; }
  // The tag is what makes a kill pay: the untagged truck further down is ticked off by name but
  // earns nothing.
  engine::GameObject& enemy(const std::string& name) {
    engine::GameObject& o = s.engine().createObject(name);
    o.setTag("Enemy");
    return o;
  }
  // Both the reward clip and the notifier's click play through this one source, so isPlaying()
  // can't tell which of them was started.
  engine::AudioSource& missionAudio() { return *s.object("Mission").getComponent<engine::AudioSource>(); }
  MissionScene s;
};

}  // namespace

// The win is checked on both sides of the one-second mark, with a third kill in between that must
// neither delay it nor pay it out twice.
TEST_F(Objectives, KillingTheLastNamedEnemyCompletesOnceAndTheWinFollowsASecondLater) {
  level().objectives = {"A", "B"};
  auto& data = *torvane::SingltonClass::Instance()->data;
  data.balance = 200;
  g().TargetKilled(enemy("A"), 0);
  EXPECT_EQ(s.textOf("HUD/ScorePopUp"), "5");
  EXPECT_TRUE(s.shown("HUD/ScorePopUp"));
  EXPECT_EQ(level().objectives, (std::vector<std::string>{"Done", "B"}));
  EXPECT_FALSE(g().leveldone);

  g().TargetKilled(enemy("B"), 0);
  EXPECT_TRUE(g().leveldone);
  EXPECT_TRUE(g().isInvoking("OnLevelComplete"));
  // A kill in the second that follows schedules no second completion.
  s.seconds(0.5);
  g().TargetKilled(enemy("C"), 0);
  // Now 0.95 s after the last objective: the completion is still pending and nothing has been
  // paid.
  s.seconds(0.45);
  EXPECT_TRUE(g().isInvoking("OnLevelComplete"));
  EXPECT_EQ(data.balance, 200);
  // At 1.05 s the first schedule has run. Had the third kill restarted the wait, it would still be
  // pending until 1.5 s.
  s.seconds(0.1);
  EXPECT_FALSE(g().isInvoking("OnLevelComplete"));
  // 200 + 3 x 5: the score is read when the completion runs, so the kill made during the wait
  // counts too.
  EXPECT_EQ(data.balance, 215);  // the mission score (three kills) paid once
  s.seconds(3);
  EXPECT_EQ(data.balance, 215);
}

// Ticking the last entry at 15 points is not enough. Reward repeats the completion test itself,
// and an amount of 0 pays the default 5, so 15 + 5 meets the target exactly.
TEST_F(Objectives, AScoreTargetHoldsTheWinBackUntilItIsMet) {
  level().objectives = {"Gate"};
  level().targetScore = 20;
  g().Reward(0, 15);
  g().ObjectiveAcheived("Gate");
  EXPECT_FALSE(g().leveldone);
  g().Reward(0, 0);
  EXPECT_EQ(g().score(), 20);
  EXPECT_TRUE(g().leveldone);
}

TEST_F(Objectives, EachReportTicksOffOneMatchingEntry) {
  level().objectives = {"TimeBomb", "TimeBomb"};
  g().ObjectiveAcheived("TimeBomb");
  EXPECT_EQ(level().objectives, (std::vector<std::string>{"Done", "TimeBomb"}));
  g().ObjectiveAcheived("timebomb");  // compared exactly
  g().ObjectiveAcheived("Nothing");
  EXPECT_FALSE(g().leveldone);
  g().ObjectiveAcheived("TimeBomb");
  EXPECT_TRUE(g().leveldone);
}

TEST_F(Objectives, AnEmptyListCompletesAtTheFirstReportThatFindsTheTargetMet) {
  level().objectives = {};
  level().targetScore = 5;
  // The score is still 0 here, below the target of 5, so having no objectives left does not
  // complete the level alone.
  g().ObjectiveAcheived("");
  EXPECT_FALSE(g().leveldone);
  g().Reward(0, 0);
  EXPECT_TRUE(g().leveldone);
}

TEST_F(Objectives, KillsOfOthersThanEnemiesPayNothingButTickTheirName) {
  // The second entry stays open, so ticking the truck does not finish the level.
  level().objectives = {"Truck", "Other"};
  engine::GameObject& truck = s.engine().createObject("Truck");
  g().TargetKilled(truck, 1);
  EXPECT_EQ(g().score(), 0);
  EXPECT_FALSE(s.shown("HUD/CoinPopUp"));
  EXPECT_EQ(level().objectives[0], "Done");
}

TEST_F(Objectives, RewardsAddTheirAmountAndShowTheirPopUp) {
  struct Case {
    int id, amount;
    int added;
    const char* scorePopUp;  // nullptr: not shown
    const char* coinPopUp;
    bool ringsClip;
  };
  // An amount of 0 falls back to 5 for id 0 and to 1 for id 1, while id 7 adds just what it is
  // given and shows no pop-up. The clip depends on the amount, not the id: 8 is silent, 9 rings.
  const Case cases[] = {
      {0, 10, 10, "10", nullptr, true},  {0, 8, 8, "8", nullptr, false},   {0, 0, 5, "5", nullptr, false},
      {1, 0, 1, nullptr, "1", false},    {1, 9, 9, nullptr, "9", true},    {7, 0, 0, nullptr, nullptr, false},
      {7, 12, 12, nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.amount));
    // A fresh scene for each case, since score, visible pop-ups and a playing clip would carry
    // over.
    MissionScene t;
    t.load();
    t.startAndRun(3.1);
    GamePlay& m = t.mission();
    // Never reported, so no case can complete the level.
    m.level[0].objectives = {"Open"};
    m.level[0].targetScore = 50;
    // Lets the case that adds 0 prove that the panel is written even when the score does not
    // change.
    t.object("HUD/TopPanel/Score").getComponent<engine::Text>()->setText("stale");
    m.Reward(c.id, c.amount);
    EXPECT_EQ(m.score(), c.added);
    EXPECT_EQ(t.shown("HUD/ScorePopUp"), c.scorePopUp != nullptr);
    if (c.scorePopUp) EXPECT_EQ(t.textOf("HUD/ScorePopUp"), c.scorePopUp);
    EXPECT_EQ(t.shown("HUD/CoinPopUp"), c.coinPopUp != nullptr);
    if (c.coinPopUp) EXPECT_EQ(t.textOf("HUD/CoinPopUp"), c.coinPopUp);
    EXPECT_EQ(t.object("Mission").getComponent<engine::AudioSource>()->isPlaying(), c.ringsClip);
    EXPECT_EQ(t.textOf("HUD/TopPanel/Score"), std::to_string(c.added) + " / 50");  // rewritten in every case
  }
}

TEST_F(Objectives, LostPointsShowInRedAndLeaveTheCountersForTheNextReward) {
  level().targetScore = 50;
  g().Reward(0, 3);
  g().LoseMoney(5);
  // 3 - 5: the score may go below zero.
  EXPECT_EQ(g().score(), -2);
  EXPECT_EQ(s.textOf("HUD/ScorePopUp"), "<color=red> - 5</color>");
  EXPECT_EQ(s.textOf("HUD/TopPanel/Score"), "3 / 50");
  // -2 + 37 = 35, so the panel catches up with the loss only now.
  g().Reward(0, 37);
  EXPECT_EQ(s.textOf("HUD/TopPanel/Score"), "35 / 50");
  EXPECT_EQ(s.textOf("HUD/TopPanel/Targets"), "7 / 10");
}

TEST_F(Objectives, HudOutletsWriteTheirTexts) {
  g().AmmoCount(4);
  EXPECT_EQ(s.textOf("HUD/Counter"), "4 / 10");
  g().OnToggleCounterText(false);
  EXPECT_FALSE(s.shown("HUD/Counter"));
  // The text is written while the counter is hidden, and is in place when it is shown again.
  g().OnUpdateCounterText("Time Left : 5");
  EXPECT_EQ(s.textOf("HUD/Counter"), "Time Left : 5");
  g().OnToggleCounterText(true);
  EXPECT_TRUE(s.shown("HUD/Counter"));

  g().RunObjectiveNotifier("Reach the gate");
  EXPECT_TRUE(s.shown("HUD/ObjectiveNotifier"));
  EXPECT_EQ(s.textOf("HUD/ObjectiveNotifier"), "Reach the gate");
  EXPECT_TRUE(missionAudio().isPlaying());  // the click
  g().DisableObjectiveNotifier();
  EXPECT_FALSE(s.shown("HUD/ObjectiveNotifier"));
  // Raised a second time to show that disabling the notifier does not use it up.
  g().RunObjectiveNotifier("Again");
  EXPECT_TRUE(s.shown("HUD/ObjectiveNotifier"));

  g().HUDActionComment("Nice shot", 3);
  EXPECT_TRUE(s.shown("HUD/ActionComment"));
  EXPECT_EQ(s.textOf("HUD/ActionComment"), "Nice shot");

  // Switched on by hand so that the event has something to hide.
  s.object("TouchControls/Controls/Use").setActive(true);
  g().OnDestroyNPCEvent.invoke();  // a weapon pickup went
  EXPECT_FALSE(s.object("TouchControls/Controls/Use").activeSelf());
}
