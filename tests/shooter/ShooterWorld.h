#pragma once
// A small world for framework tests: an engine on the game's content (so the shooter templates are
// there), a floor, walls, copies of templates, and a listener that records what the framework's
// signals announce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/NavigationSystem.h"
#include "engine/world/Physics.h"
#include "shooter/Hooks.h"

namespace shootertest {

struct HookRecord {
  std::vector<int> reserves;        // fire actions, in order
  std::vector<int> launches;        // projectiles launched
  std::vector<std::pair<std::string, bool>> deaths;  // object name, head hit
  std::vector<std::pair<std::string, std::string>> civilianHits;  // object name, attacker tag
  std::vector<int> civilianDamage;
  std::vector<std::string> vehicleHits;
  std::vector<int> hitDirections;
  std::vector<std::string> healthPickups;
  std::vector<std::string> shownItems;
  int lowHealth = 0, recovered = 0, playerDeaths = 0, hidden = 0, cameraStarts = 0, cameraEnds = 0;
  std::vector<bool> shownOwned;
  std::vector<std::pair<float, float>> healthBars;  // hit points after a hit, maximum
};

class ShooterWorld {
 public:
  explicit ShooterWorld(std::uint64_t seed = 1) {
    engine::EngineOptions options;
    options.contentDir = TORVANE_CONTENT_DIR;
    options.dataDir = ::testing::TempDir();
    options.seed = seed;
    engine_ = std::make_unique<engine::Engine>(options);
    record();
  }

  engine::Engine& engine() { return *engine_; }
  shooter::Hooks& hooks() { return shooter::Hooks::of(*engine_); }
  HookRecord& heard() { return heard_; }

  // A walkable floor of `size` metres square whose top is at height 0 (a slab, so that small fast
  // bodies cannot slip through it).
  engine::GameObject& floor(float size = 100) {
    engine::GameObject& o = engine_->createObject("Floor");
    o.transform().setPosition({0, -0.5f, 0});
    o.transform().setLocalScale({size, 1, size});
    o.addComponent<engine::BoxCollider>()->walkable = true;
    return o;
  }
  engine::GameObject& wall(engine::Vec3 centre, engine::Vec3 size, std::string name = "Wall") {
    engine::GameObject& o = engine_->createObject(std::move(name));
    o.transform().setPosition(centre);
    o.transform().setLocalScale(size);
    o.addComponent<engine::BoxCollider>();
    return o;
  }
  engine::GameObject& spawn(const std::string& templateName, engine::Vec3 at, float yawDegrees = 0) {
    engine::GameObject* o =
        engine_->instantiate(*engine_->findTemplate(templateName), at, engine::quatFromEuler({0, yawDegrees, 0}));
    if (!o) throw std::runtime_error("could not copy " + templateName);
    return *o;
  }
  // Builds the navigation mesh from the static geometry placed so far.
  void buildNavigation() { engine::NavigationSystem::of(*engine_).rebuild(); }
  void run(double seconds) { engine_->runFrames(static_cast<int>(seconds * 60 + 0.5)); }
  void frame() { engine_->tick(1.0 / 60); }
  std::string errors() const {
    std::string out;
    for (const auto& line : engine_->log().lines())
      if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
  }

 private:
  // A listener object of the test's own, connected to every signal.
  void record() {
    engine::Component& me = *engine_->createObject("Listener").addComponent<engine::Behaviour>();
    shooter::Hooks& h = hooks();
    h.fireActionEnded.connect(me, [this](shooter::WeaponBehaviour&, int reserve) { heard_.reserves.push_back(reserve); });
    h.projectileLaunched.connect(me, [this](shooter::WeaponBehaviour&, int reserve) { heard_.launches.push_back(reserve); });
    h.characterDied.connect(me, [this](engine::GameObject& o, bool head) { heard_.deaths.emplace_back(o.name(), head); });
    h.civilianHit.connect(me, [this](engine::GameObject& o, int damage, const std::string& tag) {
      heard_.civilianHits.emplace_back(o.name(), tag);
      heard_.civilianDamage.push_back(damage);
    });
    h.vehicleHit.connect(me, [this](engine::GameObject& o, int) { heard_.vehicleHits.push_back(o.name()); });
    h.playerHitDirection.connect(me, [this](int dir) { heard_.hitDirections.push_back(dir); });
    h.healthPickedUp.connect(me, [this](engine::GameObject& o) { heard_.healthPickups.push_back(o.name()); });
    h.useButtonShown.connect(me, [this](engine::GameObject& o, const shooter::UseItemInfo& info) {
      heard_.shownItems.push_back(o.name());
      heard_.shownOwned.push_back(info.owned);
    });
    h.useButtonHidden.connect(me, [this] { ++heard_.hidden; });
    h.lowHealth.connect(me, [this](shooter::FPSPlayer&, std::shared_ptr<const engine::AudioClip>) { ++heard_.lowHealth; });
    h.healthRecovered.connect(me, [this](shooter::FPSPlayer&) { ++heard_.recovered; });
    h.playerDied.connect(me, [this](shooter::FPSPlayer&) { ++heard_.playerDeaths; });
    h.bulletCameraStarted.connect(me, [this](shooter::BulletCamera&) { ++heard_.cameraStarts; });
    h.bulletCameraEnded.connect(me, [this](shooter::BulletCamera&) { ++heard_.cameraEnds; });
    h.enemyHealthChanged.connect(me, [this](engine::GameObject&, float hp, float max) { heard_.healthBars.emplace_back(hp, max); });
  }

  std::unique_ptr<engine::Engine> engine_;
  HookRecord heard_;
};

}  // namespace shootertest
