// Walkthroughs of level 12 (content/levels/Level12.json), the finale: won by bringing down the two
// marked officers, defusing the bomb against the clock, holding the back gate's yard through the
// counter-attack and leading the freed aid worker to the landing pad; lost by his death (shot, or
// in the bomb's blast), by the clock, by the player's death and by the ammunition running out.
#include "Skirmish.h"
#include "actors/CivilianAI.h"
#include "engine/ui/Text.h"
#include "mission/TimerScript.h"

using namespace missiontest;
using actorstest::fire;

namespace {

const std::string kRifle = "Player/CameraRig/Main Camera/Weapons/AssaultRifle";

torvane::TimerScript& clock(Pilot& p) { return *p.object("Level12/MissionClock").getComponent<torvane::TimerScript>(); }

torvane::CivilianAI& aidWorker(Pilot& p) { return *p.object("Level12/AidWorker").getComponent<torvane::CivilianAI>(); }

int raidersStanding(Pilot& p) {
  int n = 0;
  for (auto* npc : p.engine().findObjectsOfType<shooter::NPCDamage>()) n += npc->dead ? 0 : 1;
  return n;
}

// From behind the sandbags in front of the start, through the sight.
void bringDownTheOfficers(Pilot& p) {
  p.follow("Level12/Routes/ToCover");
  p.key("LeftAlt");
  for (const char* officer : {"Level12/Marked1", "Level12/Marked2"}) {
    SCOPED_TRACE(officer);
    p.shootDown(officer, 30);
    ASSERT_TRUE(p.get(officer, "NPCDamage", "dead").get<bool>());
  }
  p.key("LeftAlt");
}

void expectLost(Pilot& p, double within) {
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(within);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
}

std::string notifierText(Pilot& p) { return p.object("HUD/ObjectiveNotifier/Message").getComponent<engine::Text>()->text; }

}  // namespace

TEST(Level12Walkthrough, OfficersBombDefenceAndEscortWinAgainstTheClock) {
  Pilot p(12);
  p.startMission(Opening::SkipShots);
  EXPECT_TRUE(clock(p).isRunning());
  bringDownTheOfficers(p);
  p.follow("Level12/Routes/ToBomb", false, 0.3f);
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.holdInteract(3.5);
  EXPECT_EQ(p.objectives(12), (std::vector<std::string>{"Done", "Done", "Done", "Defense", "Civilian"}));

  // Into the yard before the back gate: the counter-attack comes, and the player holds the spot.
  p.follow("Level12/Routes/ToGate");
  EXPECT_FALSE(p.object("TouchControls/Controls/Joystick").activeSelf()) << "the defence has begun";
  double firstWave = -1;  // 5 s after the step into the yard
  for (int step = 0; step < 40 * 8 && p.objectives(12)[3] != "Done" && !p.dead(); ++step) {
    if (firstWave < 0 && p.object("Level12/WaveNorth").activeSelf()) firstWave = p.engine().time();
    fire(p, 8);
  }
  ASSERT_FALSE(p.dead());
  ASSERT_GT(firstWave, 0);
  EXPECT_NEAR(p.engine().time() - firstWave, 25, 0.3) << "2 × 10 + 5 s after the first wave";
  for (int step = 0; step < 600 && raidersStanding(p) > 0 && !p.dead(); ++step) fire(p, 8);
  ASSERT_EQ(raidersStanding(p), 0);

  p.follow("Level12/Routes/ToHostage");
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.holdInteract(2.2);
  ASSERT_TRUE(aidWorker(p).followPlayer) << "untied";
  p.follow("Level12/Routes/ToExtraction");
  for (int i = 0; i < 40 && !p.mission().leveldone; ++i) p.seconds(0.5);
  EXPECT_EQ(p.objectives(12), std::vector<std::string>(5, "Done"));
  EXPECT_TRUE(p.mission().leveldone);
  EXPECT_GT(clock(p).secondsLeft(), 0);
  EXPECT_GT(p.get(kRifle, "WeaponBehaviour", "ammo").get<int>(), 0) << "the rounds last a steady fight";
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level12Walkthrough, ShootingTheAidWorkerLosesWithItsText) {
  Pilot p(12);
  p.startMission(Opening::SkipShots);
  bringDownTheOfficers(p);
  p.follow("Level12/Routes/ToBomb", false, 0.3f);
  for (int shots = 0; shots < 12 && p.engine().findByPath("Level12/AidWorker"); ++shots) {
    p.aimAt(p.spot("Level12/AidWorker") + Vec3(0, 0.7f, 0));
    p.key("LeftControl");
    p.frames(13);
  }
  EXPECT_EQ(p.engine().findByPath("Level12/AidWorker"), nullptr);
  EXPECT_EQ(notifierText(p), "You killed an innocent");
  expectLost(p, 8);
}

// The bomb defused, the clock still has to be beaten: waited out, it loses, and the defused bomb
// never goes off.
TEST(Level12Walkthrough, WaitingOutTheClockLoses) {
  Pilot p(12);
  p.startMission(Opening::SkipShots);
  EXPECT_EQ(clock(p).secondsLeft(), 150);
  bringDownTheOfficers(p);
  p.follow("Level12/Routes/ToBomb", false, 0.3f);
  p.holdInteract(3.5);
  ASSERT_EQ(p.objectives(12)[2], "Done");
  for (int i = 0; i < 150 * 2 && clock(p).isRunning(); ++i) p.seconds(0.5);
  EXPECT_FALSE(clock(p).isRunning());
  EXPECT_FALSE(p.object("Level12/Fire").activeInHierarchy());
  expectLost(p, 10);
}

// The opening watched to its end changes nothing: the bomb, lit at START, goes off in the clock's
// last seconds and kills the aid worker tied beside it.
TEST(Level12Walkthrough, TheBombGoingOffKillsTheAidWorkerAndLoses) {
  Pilot p(12);
  p.frames(1);
  for (int frame = 0; frame < 20 * 60 && p.object("Overlay/SkipCutsceneButton").activeInHierarchy(); ++frame) p.frames(1);
  p.startMission();
  for (int i = 0; i < 160 * 2 && p.engine().findByPath("Level12/AidWorker"); ++i) p.seconds(0.5);
  EXPECT_EQ(p.engine().findByPath("Level12/AidWorker"), nullptr);
  EXPECT_TRUE(p.object("Level12/Fire").activeInHierarchy());
  EXPECT_TRUE(clock(p).isRunning());
  EXPECT_LE(clock(p).secondsLeft(), 5) << "the fuse and the clock end close together";
  EXPECT_EQ(notifierText(p), "You failed to protect the innocent");
  expectLost(p, 8);
}

TEST(Level12Walkthrough, WalkingIntoTheOfficersFireLoses) {
  Pilot p(12);
  p.startMission(Opening::SkipShots);
  p.follow("Level12/Routes/IntoTheirFire");
  for (int i = 0; i < 80 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  expectLost(p, 4.5);
}

// The rifle's clip and its reserve of 150 fired at the ground, the pistol comes up with its own;
// once both are spent the mission is lost (a knife defuses no bomb).
TEST(Level12Walkthrough, RunningOutOfAmmunitionLoses) {
  Pilot p(12);
  p.startMission(Opening::SkipShots);
  EXPECT_EQ(p.get(kRifle, "WeaponBehaviour", "ammo").get<int>(), 150);
  p.aimAt(p.spot("Level12/Routes/GroundAhead"));
  for (int pulls = 0; pulls < 900 && !p.mission().isInvoking("GameOverCall"); ++pulls) {
    p.key("LeftControl");
    p.frames(8);
  }
  EXPECT_EQ(p.get(kRifle, "WeaponBehaviour", "ammo").get<int>(), 0);
  EXPECT_EQ(p.get("Player/CameraRig/Main Camera/Weapons/Pistol", "WeaponBehaviour", "ammo").get<int>(), 0);
  EXPECT_FALSE(p.dead());
  expectLost(p, 9);
}
