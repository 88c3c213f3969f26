// Walkthroughs of the campaign levels (content/levels/), played through the automation driver the
// way a player would: the mouse turns and aims, the movement axis walks, keys shoot, the interact
// button is held. Where to go comes from the level files: each level's Routes object holds routes
// (objects whose children are waypoints, in order) and spots, which the pilot reads by path. Each
// level is won once and lost every way it can be lost; every run is the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Session.h"
#include "core/SingltonClass.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "mission/GameOver.h"
#include "mission/GamePlay.h"
#include "mission/TimerScript.h"
#include "shooter/LookController.h"
#include "engine/ui/Text.h"

namespace {

using Json = nlohmann::json;
using engine::Vec3;

constexpr std::uint64_t kSeed = 11;

// One player at the controls of the gameplay scene, through the driver.
class Pilot {
 public:
  explicit Pilot(int level, std::uint64_t seed = kSeed) {
    dataDir_ = ::testing::TempDir() + "/torvane-walkthrough-" + std::to_string(level) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dataDir_);
    engine::EngineOptions options;
    options.contentDir = TORVANE_CONTENT_DIR;
    options.dataDir = dataDir_;
    options.seed = seed;
    engine_ = std::make_unique<engine::Engine>(options);
    driver_ = std::make_unique<engine::Driver>(*engine_);
    torvane::Session::of(*engine_).commandLineLevel = level;  // as `torvane --level N`
    send({{"cmd", "load"}, {"scene", "GameplayScene"}});
  }
  ~Pilot() {
    std::filesystem::remove_all(dataDir_);
  }

  Json send(const Json& command) {
    Json answer = driver_->handle(command);
    EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " → " << answer.dump();
    return answer;
  }
  void seconds(double s) { send({{"cmd", "seconds"}, {"s", s}}); }
  void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
  void key(const std::string& name, const std::string& state = "tap") {
    send({{"cmd", "key"}, {"key", name}, {"state", state}});
  }
  void click(const std::string& path) { send({{"cmd", "click"}, {"path", path}}); }
  Json get(const std::string& path, const std::string& component, const std::string& field) {
    return send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }

  // The briefing is closed once the get-ready pause is over.
  void startMission() {
    seconds(3.2);
    click("Overlay/StartPanel/StartButton");
  }

  // Turns the view with the mouse until the crosshair is on `point`.
  void aimAt(Vec3 point) {
    for (int tries = 0; tries < 3; ++tries) {
      const Vec3 eye = camera().position();
      const Vec3 d = point - eye;
      const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
      const float wantPitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
      const float turn = wrap(wantYaw - body().eulerAngles().y);
      const float tilt = wantPitch - look().pitch;
      if (std::fabs(turn) < 0.05f && std::fabs(tilt) < 0.05f) return;
      send({{"cmd", "mouse"}, {"x", 640}, {"y", 360}, {"dx", turn / look().sensitivityX}, {"dy", -tilt / look().sensitivityY}});
      frames(1);
    }
  }

  // Walks (or runs) to a point on the ground, turning towards it on the way.
  void walkTo(Vec3 point, bool run = false, float within = 0.6f) {
    if (run) key("LeftShift", "down");
    for (int step = 0; step < 200 && flatDistanceTo(point) > within && !dead(); ++step) {
      aimAt({point.x, camera().position().y, point.z});
      send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 1}});
      frames(6);
    }
    send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 0}});
    if (run) key("LeftShift", "up");
    frames(2);
  }

  // Where a marker of the level file stands.
  Vec3 spot(const std::string& path) { return object(path).transform().position(); }

  // Walks a route of the level file: to each of its waypoints in turn.
  void follow(const std::string& route, bool run = false, float within = 0.6f) {
    const auto& waypoints = object(route).transform().children();
    ASSERT_FALSE(waypoints.empty()) << route << " has no waypoints";
    for (engine::Transform* waypoint : waypoints) walkTo(waypoint->position(), run, within);
  }

  // Shoots the soldier at `path` in the chest until it is down.
  int shootDown(const std::string& path, int maxShots = 14) {
    int shots = 0;
    while (shots < maxShots && !get(path, "NPCDamage", "dead").get<bool>() && !dead()) {
      aimAt(object(path).transform().position() + Vec3(0, 1.2f, 0));
      key("LeftControl");
      ++shots;
      frames(13);
    }
    return shots;
  }

  // Holds the interact button for `s` seconds, then lets go.
  void holdInteract(double s) {
    send({{"cmd", "press"}, {"path", "HUD/InteractButton"}});
    seconds(s);
    send({{"cmd", "release"}});
  }

  // Runs until the result scene is loaded (at most `limit` seconds), frame by frame, and reads the
  // outcome before the result screen's first frame takes the flags.
  struct Outcome {
    bool reached = false;
    bool won = false;
    bool failed = false;
    double after = 0;
  };
  Outcome untilResult(double limit) {
    const double from = engine_->time();
    for (int frame = 0; frame < limit * 60; ++frame) {
      frames(1);
      if (engine_->activeSceneName() == "GameOver")
        return {true, torvane::GameOver::leveldone(), torvane::GameOver::levelfail(), engine_->time() - from};
    }
    return {};
  }

  torvane::GamePlay& mission() { return *torvane::GamePlay::instance; }
  engine::GameObject& object(const std::string& path) {
    engine::GameObject* o = engine_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool dead() { return get("Player", "FPSPlayer", "dead").get<bool>(); }
  int money() { return torvane::SingltonClass::Instance()->data->balance; }
  engine::Engine& engine() { return *engine_; }

 private:
  engine::Transform& body() { return object("Player").transform(); }
  engine::Transform& camera() { return object("Player/CameraRig/Main Camera").transform(); }
  shooter::LookController& look() { return *object("Player/CameraRig").getComponent<shooter::LookController>(); }
  float flatDistanceTo(Vec3 p) {
    const Vec3 at = body().position();
    return std::hypot(p.x - at.x, p.z - at.z);
  }
  static float wrap(float degrees) {
    degrees = std::fmod(degrees + 540.0f, 360.0f);
    return degrees - 180.0f;
  }

  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Driver> driver_;
};

std::vector<std::string> objectives(Pilot& p, int level) { return p.mission().level[level - 1].objectives; }

}  // namespace

// ---- level 1: three marked soldiers, limited ammunition ----------------------------------------

TEST(Level1Walkthrough, ShootingTheMarkedSoldiersWinsAndPaysTheScore) {
  Pilot p(1);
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
    p.startMission();
    p.key("LeftAlt");
    p.shootDown("Level1/Marked2");
    p.seconds(1);
    return engine::hashSceneState(p.engine());
  };
  EXPECT_EQ(play(), play());
}
