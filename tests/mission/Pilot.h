#pragma once
// A player at the controls of the gameplay scene, through the automation driver, the way a player
// would play: the mouse turns and aims, the movement axis walks, keys shoot, the interact button is
// held. Where to go comes from the level files: each level's Routes object holds routes (objects
// whose children are waypoints, in order) and spots, which the pilot reads by path. Every run is
// the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Session.h"
#include "core/SingltonClass.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "mission/GameOver.h"
#include "mission/GamePlay.h"
#include "shooter/LookController.h"

namespace missiontest {

using Json = nlohmann::json;
using engine::Vec3;

// Where a soldier is aimed at, above its feet.
constexpr float kChest = 1.2f;
constexpr float kHead = 1.64f;

inline constexpr std::uint64_t kPilotSeed = 11;

// How a mission is started: straight from the briefing, or, on a level that opens with shots,
// by skipping them first as a player who has seen them would.
enum class Opening { Briefing, SkipShots };

// One player at the controls of the gameplay scene, through the driver.
class Pilot {
 public:
  // On campaign level `level` of the game's own content, or of the content folder `contentDir`.
  // Level 0 loads nothing: the test loads its scenes itself.
  explicit Pilot(int level, std::uint64_t seed = kPilotSeed, const std::string& contentDir = TORVANE_CONTENT_DIR) {
    // The process id keeps two runs of the suite at once (another checkout, another preset) apart.
    dataDir_ = ::testing::TempDir() + "/torvane-walkthrough-" + std::to_string(::getpid()) + "-" +
               std::to_string(level) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dataDir_);
    engine::EngineOptions options;
    options.contentDir = contentDir;
    options.dataDir = dataDir_;
    options.seed = seed;
    engine_ = std::make_unique<engine::Engine>(options);
    driver_ = std::make_unique<engine::Driver>(*engine_);
    torvane::Session::of(*engine_).commandLineLevel = level;  // as `torvane --level N`
    if (level > 0) send({{"cmd", "load"}, {"scene", "GameplayScene"}});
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

  // The briefing is closed once the get-ready pause is over; the opening shots, if asked, are
  // skipped on the level's first frame, which starts them.
  void startMission(Opening opening = Opening::Briefing) {
    if (opening == Opening::SkipShots) {
      frames(1);
      click("Overlay/SkipCutsceneButton");
    }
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

  // Shoots the soldier at `path` until it is down: in the chest, or at `aimHeight` (the head at 1.66).
  int shootDown(const std::string& path, int maxShots = 14, float aimHeight = kChest) {
    int shots = 0;
    while (shots < maxShots && !get(path, "NPCDamage", "dead").get<bool>() && !dead()) {
      aimAt(object(path).transform().position() + Vec3(0, aimHeight, 0));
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
  // The objectives of campaign level `level` as the mission has them now ("Done" once met).
  std::vector<std::string> objectives(int level) { return mission().level[level - 1].objectives; }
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

}  // namespace missiontest
