// Walkthroughs of the campaign levels (content/levels/), played by a pilot through the automation
// driver (Pilot.h). Each level is won once and lost every way it can be lost; every run is the same
// for the same seed.
#include "Pilot.h"
#include "engine/ui/Text.h"
#include "mission/TimerScript.h"

using missiontest::Pilot;

namespace {

std::vector<std::string> objectives(Pilot& p, int level) { return p.mission().level[level - 1].objectives; }

// Level 1 opens on its story and its shots: both skipped, as a player who has seen them would.
void skipLevel1Opening(Pilot& p) {
  p.frames(1);
  p.click("Level1/StoryPanel/Page1/SkipButton");
  p.frames(1);
  p.click("Overlay/SkipCutsceneButton");
  p.frames(1);
}

}  // namespace

// ---- level 1: three marked soldiers, limited ammunition ----------------------------------------

TEST(Level1Walkthrough, ShootingTheMarkedSoldiersWinsAndPaysTheScore) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  EXPECT_EQ(p.object("HUD/Counter/CounterText").getComponent<engine::Text>()->text, "24 / 24");
  p.key("LeftAlt");  // aim down the sights
  for (const char* soldier : {"Level1/Marked2", "Level1/Marked1", "Level1/Marked3"}) {
    SCOPED_TRACE(soldier);
    p.shootDown(soldier);
    EXPECT_TRUE(p.get(soldier, "NPCDamage", "dead").get<bool>());
  }
  EXPECT_FALSE(p.dead());
  EXPECT_EQ(objectives(p, 1), (std::vector<std::string>{"Done", "Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  const int score = p.mission().score();
  EXPECT_GE(score, 3);
  const int before = p.money();
  p.seconds(7.5);  // completion, celebration, leaderboard
  EXPECT_EQ(p.money(), before + score);
  EXPECT_TRUE(p.object("Overlay/LeaderBoard/LeaderBoardPanel").activeInHierarchy());
  p.click("Overlay/EndLevelPanel/Continue");
  const auto result = p.untilResult(1);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.won);
  EXPECT_FALSE(result.failed);
}

TEST(Level1Walkthrough, RunningOutOfAmmunitionLoses) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  p.aimAt(p.spot("Level1/Routes/GroundAhead"));
  const std::string pistol = "Player/CameraRig/Main Camera/Weapons/Pistol";
  for (int pulls = 0; pulls < 60 && !p.mission().isInvoking("GameOverCall"); ++pulls) {
    p.key("LeftControl");
    p.frames(14);
  }
  // A clip of 12 and two reloads from the reserve of 24; the first shot on an empty reserve alerts.
  EXPECT_EQ(p.get(pistol, "WeaponBehaviour", "shotsFired").get<int>(), 25);
  EXPECT_EQ(p.object("HUD/Counter/CounterText").getComponent<engine::Text>()->text, "0 / 24");
  const auto result = p.untilResult(9);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
  EXPECT_NEAR(result.after, 8 - 14.0 / 60, 0.05);
}

TEST(Level1Walkthrough, WalkingIntoTheirFireLoses) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  p.follow("Level1/Routes/IntoTheirFire");
  for (int i = 0; i < 60 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_NEAR(result.after, 4, 0.5);
}

// ---- level 2: zones, plant the bomb, get clear ---------------------------------------------------

TEST(Level2Walkthrough, PlantingTheBombAndGettingClearWins) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/ToBombSite");
  EXPECT_EQ(objectives(p, 2), (std::vector<std::string>{"Done", "Done", "BombSite", "SafeZone", "TimeBomb"}));
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.holdInteract(1);  // let go too early: it starts over
  EXPECT_EQ(p.get("Level2/BombSite", "TriggerEvent", "interactCount").get<int>(), 100);
  p.holdInteract(3.5);
  EXPECT_TRUE(p.object("Level2/PlantedBomb").activeInHierarchy());
  EXPECT_EQ(objectives(p, 2)[2], "Done");
  p.follow("Level2/Routes/ToSafeZone", true);
  EXPECT_EQ(objectives(p, 2)[3], "Done");
  EXPECT_FALSE(p.mission().leveldone);
  p.seconds(10);
  EXPECT_FALSE(p.dead());
  EXPECT_TRUE(p.mission().leveldone);
  p.seconds(7);
  p.click("Overlay/EndLevelPanel/Continue");
  const auto result = p.untilResult(1);
  EXPECT_TRUE(result.won);
}

TEST(Level2Walkthrough, StayingByThePlantedBombLoses) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/ToBombSite");
  p.holdInteract(3.5);
  p.seconds(12.5);
  EXPECT_TRUE(p.dead());
  EXPECT_EQ(objectives(p, 2)[4], "Done");  // the bomb went off, but not with the player clear
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

TEST(Level2Walkthrough, TheLiveDitchKills) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/IntoDitch");
  EXPECT_TRUE(p.dead());
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

// ---- level 3: guards, a time bomb to defuse, the mission clock ----------------------------------

TEST(Level3Walkthrough, ScoringOnTheGuardsAndDefusingInTimeWins) {
  Pilot p(3);
  p.startMission();
  p.follow("Level3/Routes/ToCover");
  p.key("LeftAlt");
  for (const char* guard : {"Level3/Guard1", "Level3/Guard2", "Level3/Guard3", "Level3/Guard4"}) {
    SCOPED_TRACE(guard);
    p.shootDown(guard, 20);
  }
  ASSERT_FALSE(p.dead());
  EXPECT_GE(p.mission().score(), 10);
  p.key("LeftAlt");
  p.follow("Level3/Routes/ToBomb", false, 0.3f);
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.holdInteract(3.5);
  EXPECT_EQ(objectives(p, 3), (std::vector<std::string>{"Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  EXPECT_FALSE(p.object("HUD/InteractButton").activeInHierarchy());
  EXPECT_GT(p.engine().findByPath("Level3/MissionClock")->getComponent<torvane::TimerScript>()->secondsLeft(), 0);
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level3Walkthrough, TheClockRunningOutLoses) {
  Pilot p(3);
  p.startMission();
  const auto result = p.untilResult(130);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
  EXPECT_NEAR(result.after, 120 + 6 - 3.2, 2);  // the clock started at the start point, lost 6 s after time-up
}

TEST(Level3Walkthrough, WalkingIntoTheCourtyardUnarmedLoses) {
  Pilot p(3);
  p.startMission();
  p.follow("Level3/Routes/IntoCourtyard");
  for (int i = 0; i < 80 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_TRUE(p.untilResult(4.5).failed);
}

TEST(Walkthroughs, TheSameSeedPlaysTheSameRun) {
  auto play = [] {
    Pilot p(1, 5);
    skipLevel1Opening(p);
    p.startMission();
    p.key("LeftAlt");
    p.shootDown("Level1/Marked2");
    p.seconds(1);
    return engine::hashSceneState(p.engine());
  };
  EXPECT_EQ(play(), play());
}
