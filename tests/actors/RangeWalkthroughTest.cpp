// Walkthroughs of the range levels, played by the pilot (mission/Pilot.h): level 6, archery in a
// crosswind with the bow alone, and level 7, the shooting gallery. Each is won once and lost every
// way it can be lost.
#include <algorithm>

#include "actors/ArcherTarget.h"
#include "engine/world/Collider.h"
#include "Skirmish.h"
#include "shooter/Ballistics.h"
#include "shooter/FPSPlayer.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using missiontest::Pilot;
using actorstest::eye;
using engine::Vec3;

namespace {

constexpr float kArrowSpeed = 45;  // the bow's
constexpr float kGravity = 9.81f;

// Looses an arrow at `target`, aimed off for the drop and for the wind's drift over its flight.
void loose(Pilot& p, Vec3 target, Vec3 wind) {
  const Vec3 from = eye(p);
  const float t = glm::length(target - from) / kArrowSpeed;
  p.aimAt(target - wind * t + Vec3(0, 0.5f * kGravity * t * t, 0));
  p.key("LeftControl");
  p.seconds(1.6);  // flight, and the next arrow on the string
}

std::vector<std::string> objectives(Pilot& p, int level) { return p.mission().level[level - 1].objectives; }

std::string text(Pilot& p, const std::string& path) { return p.get(path, "Text", "text").get<std::string>(); }

}  // namespace

// ---- level 6: archery in a crosswind -----------------------------------------------------------

TEST(Level6Walkthrough, SixArrowsAimedIntoTheWindWin) {
  Pilot p(6);
  p.startMission();
  EXPECT_EQ(text(p, "HUD/WindPanel/Text"), " x 1.5");
  EXPECT_TRUE(p.object("HUD/WindPanel/Right").activeInHierarchy());
  shooter::PlayerWeapons& weapons = *p.object("Player/CameraRig/Main Camera/Weapons").getComponent<shooter::PlayerWeapons>();
  EXPECT_EQ(weapons.carriedSlots(), std::vector<int>{6}) << "the bow alone";
  p.follow("Level6/Routes/ToLine");
  EXPECT_EQ(objectives(p, 6), std::vector<std::string>{"Done"});
  EXPECT_TRUE(p.object("HUD/TimerPanel").activeInHierarchy()) << "the range clock runs";
  const Vec3 wind{1.5f, 0, 0};
  const char* boards[] = {"Level6/Board1", "Level6/Board2", "Level6/Board3", "Level6/Board4", "Level6/Board5", "Level6/Board1"};
  for (const char* board : boards) {
    SCOPED_TRACE(board);
    const int before = p.mission().score();
    loose(p, p.spot(board) + Vec3(0, 1.3f, 0), wind);
    EXPECT_EQ(p.mission().score(), before + 5);
  }
  EXPECT_EQ(text(p, "HUD/TopPanel/Targets"), "6 / 6");
  EXPECT_TRUE(p.mission().leveldone);
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level6Walkthrough, AnArrowAimedStraightIsBlownPastTheFarBoard) {
  Pilot p(6);
  p.startMission();
  p.follow("Level6/Routes/ToLine");
  loose(p, p.spot("Level6/Board5") + Vec3(0, 1.3f, 0), Vec3(0));
  EXPECT_EQ(p.mission().score(), 0) << "46 m out, the wind carries it more than a metre aside";
}

TEST(Level6Walkthrough, RunningOutOfArrowsLoses) {
  Pilot p(6);
  p.startMission();
  p.follow("Level6/Routes/ToLine");
  int arrows = 0;
  for (; arrows < 20 && !p.mission().isInvoking("GameOverCall"); ++arrows) loose(p, p.spot("Level6/Routes/GroundAhead"), Vec3(0));
  EXPECT_EQ(arrows, 13) << "twelve in the quiver and one on the string";
  EXPECT_EQ(text(p, "HUD/Counter/CounterText"), "0 / 0");
  const auto result = p.untilResult(9);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

TEST(Level6Walkthrough, TheRangeClosingLoses) {
  Pilot p(6);
  p.startMission();
  p.follow("Level6/Routes/ToLine");
  const auto result = p.untilResult(160);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_NEAR(result.after, 150 + 6, 2);  // the clock, then the loss 6 s after its time-up
}

// ---- level 7: the shooting gallery ---------------------------------------------------------------

namespace {

// Whether a shot from the eye at `target` would reach it first.
bool clearShot(Pilot& p, const engine::GameObject& target, Vec3 at) {
  const Vec3 from = eye(p);
  const Vec3 d = at - from;
  auto hit = shooter::castShot(p.engine(), from, glm::normalize(d), glm::length(d) + 1, &p.object("Player"));
  return hit && hit->gameObject().getComponentInParent<torvane::ArcherTarget>() == target.getComponent<torvane::ArcherTarget>();
}

// Shoots the flying targets (balloons risen from their launchers, bottles in the air) with a clear
// line, for at most `seconds`, until the level is won.
void shootTheGallery(Pilot& p, double seconds) {
  for (int step = 0; step < seconds * 10 && !p.mission().leveldone; ++step) {
    torvane::ArcherTarget* best = nullptr;
    for (auto* target : p.engine().findObjectsOfType<torvane::ArcherTarget>())
      if (target->transform().position().y > 2.2f && (!best || target->transform().position().z < best->transform().position().z))
        if (clearShot(p, target->gameObject(), target->transform().position() + Vec3(0, 0.4f, 0))) best = target;
    if (best) {
      p.aimAt(best->transform().position() + Vec3(0, 0.4f, 0));
      p.key("LeftControl");
    }
    p.frames(5);
  }
}

}  // namespace

TEST(Level7Walkthrough, TenBalloonsAndBottlesWin) {
  Pilot p(7);
  p.startMission();
  p.follow("Level7/Routes/ToStand");
  EXPECT_EQ(objectives(p, 7), std::vector<std::string>{"Done"});
  p.key("LeftAlt");  // down the sights
  shootTheGallery(p, 100);
  ASSERT_TRUE(p.mission().leveldone);
  EXPECT_GE(p.mission().score(), 50);
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level7Walkthrough, APaintedPersonShotCostsFivePoints) {
  Pilot p(7);
  p.startMission();
  p.follow("Level7/Routes/ToStand");
  p.key("LeftAlt");
  p.aimAt(p.spot("Level7/Cutout4") + Vec3(0, 1.1f, 0));
  p.key("LeftControl");
  p.frames(2);
  EXPECT_EQ(p.mission().score(), -5);
  EXPECT_EQ(text(p, "HUD/ScorePopUp"), "<color=red> - 5</color>");
}

// With a new player's pistol: its rounds, then the grenades; with nothing left to fire the mission
// is lost.
TEST(Level7Walkthrough, RunningOutOfRoundsLoses) {
  Pilot p(7);
  p.startMission();
  p.send({{"cmd", "call"}, {"path", "Player/CameraRig/Main Camera/Weapons"}, {"component", "PlayerWeapons"},
          {"op", "GiveWeapons"}, {"arg", "2"}});
  p.follow("Level7/Routes/ToStand");
  p.aimAt(p.spot("Level7/Routes/GroundAhead"));
  int pulls = 0;
  for (; pulls < 300 && !p.mission().isInvoking("GameOverCall"); ++pulls) {
    p.key("LeftControl");
    p.frames(14);
  }
  EXPECT_TRUE(p.mission().isInvoking("GameOverCall"));
  const auto& weapons = *p.object("Player").getComponent<shooter::FPSPlayer>()->inventory();
  EXPECT_EQ(weapons.weaponAt(2)->shotsFired, 12 + 60);
  EXPECT_EQ(weapons.weaponAt(7)->shotsFired, 4);
  const auto result = p.untilResult(9);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

TEST(Level7Walkthrough, TheClockRunningOutLoses) {
  Pilot p(7);
  p.startMission();
  p.follow("Level7/Routes/ToStand");
  const auto result = p.untilResult(130);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_NEAR(result.after, 120 + 6, 2);
}
