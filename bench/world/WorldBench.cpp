// The physics and navigation components at the sizes of a busy level: a fixed step with bodies
// and walking characters, the navigation mesh of a large level built by loading its scene, and a
// crowd of agents walking it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/TempContent.h"
#include "engine/world/CharacterController.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/NavigationSystem.h"
#include "engine/world/PhysicsSystem.h"
#include "engine/world/Rigidbody.h"

namespace {

using engine::Json;
using engine::Vec3;

// A small linear congruential generator: the same level on every machine.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  float next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
  }

 private:
  std::uint32_t state_;
};

// Walks its controller round a circle, falling onto the floor as a player does.
class Pacer : public engine::Behaviour {
  TORVANE_COMPONENT(Pacer, engine::Behaviour)
 public:
  float phase = 0;
  static void reflect(engine::TypeBuilder<Pacer>& t) { t.field("phase", &Pacer::phase); }
  void start() override { controller_ = getComponent<engine::CharacterController>(); }
  void update() override {
    const float dt = static_cast<float>(engine().deltaTime());
    const float heading = static_cast<float>(engine().time()) * 0.3f + phase;
    controller_->Move(Vec3(4 * std::cos(heading), -2, 4 * std::sin(heading)) * dt);
  }

 private:
  engine::CharacterController* controller_ = nullptr;
};

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json box(const std::string& name, Vec3 at, Vec3 size, float yaw = 0, Json fields = Json::object()) {
  fields["size"] = vec(size);
  return {{"name", name}, {"position", vec(at)}, {"rotation", vec({0, yaw, 0})},
          {"components", Json::array({{{"type", "BoxCollider"}, {"fields", fields}}})}};
}

// A square level `size` metres wide, its floor's top at y = 0, with `obstacles` boxes over it.
Json level(float size, int obstacles) {
  Json objects = Json::array();
  objects.push_back(box("Floor", {0, -0.5f, 0}, {size, 1, size}, 0, {{"walkable", true}}));
  Sequence random(7);
  for (int i = 0; i < obstacles; ++i) {
    const Vec3 half{random.next(0.5f, 2), random.next(0.5f, 1.5f), random.next(0.5f, 2)};
    const Vec3 at{random.next(-size / 2 + 3, size / 2 - 3), half.y, random.next(-size / 2 + 3, size / 2 - 3)};
    objects.push_back(box("Obstacle" + std::to_string(i), at, half * 2.0f, random.next(0, 180)));
  }
  return objects;
}

void numberObjects(Json& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i) objects[i]["id"] = static_cast<int>(i + 1);
}

std::unique_ptr<engine::Engine> loadScene(enginetest::TempContent& content, const std::string& name, Json objects) {
  numberObjects(objects);
  content.scene(name, objects.dump());
  auto game = content.engine();
  if (!game->loadSceneNow(name)) throw std::runtime_error("the bench scene was refused");
  return game;
}

// ---- one fixed step: 200 dynamic bodies, 50 walking controllers, 20 trigger zones -----------

struct BusyLevel {
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> game;
  std::vector<engine::Rigidbody*> bodies;
  int steps = 0;

  BusyLevel() {
    Json objects = level(60, 40);
    for (int i = 0; i < 20; ++i)
      objects.push_back(box("Zone" + std::to_string(i), {-25.0f + 2.5f * i, 1, (i % 2) ? 10.f : -10.f}, {4, 2, 4}, 0,
                            {{"isTrigger", true}}));
    Sequence random(3);
    for (int i = 0; i < 200; ++i) {
      const Json shape = (i % 2) ? Json{{"type", "SphereCollider"}, {"fields", {{"radius", 0.3}}}}
                                 : Json{{"type", "BoxCollider"}, {"fields", {{"size", vec({0.6f, 0.5f, 0.8f})}}}};
      objects.push_back({{"name", "Crate" + std::to_string(i)},
                         {"position", vec({random.next(-20, 20), random.next(1, 6), random.next(-20, 20)})},
                         {"components", Json::array({shape, {{"type", "Rigidbody"}}})}});
    }
    for (int i = 0; i < 50; ++i)
      objects.push_back({{"name", "Walker" + std::to_string(i)},
                         {"tag", "Player"},
                         {"position", vec({-24.0f + (i % 10) * 5.0f, 0.05f, -24.0f + (i / 10) * 10.0f})},
                         {"components", Json::array({{{"type", "CharacterController"},
                                                      {"fields", {{"radius", 0.4}, {"height", 1.8}, {"center", vec({0, 0.9f, 0})}}}},
                                                     {{"type", "Pacer"}, {"fields", {{"phase", i}}}}})}});
    engine::TypeRegistry::instance().add<Pacer>();
    game = loadScene(content, "Busy", objects);
    bodies = game->findObjectsOfType<engine::Rigidbody>();
    for (int i = 0; i < 100; ++i) step();  // past the first fall
  }

  // A tenth of the pile is kicked each step, so that it stays awake and moving.
  void kick() {
    const float t = steps * 0.02f;
    for (std::size_t i = steps % 10; i < bodies.size(); i += 10)
      bodies[i]->AddForce({std::sin(t + i) * 2, 6, std::cos(t + i) * 2}, engine::ForceMode::VelocityChange);
    ++steps;
  }
  // One frame of the engine with exactly one fixed step in it.
  void step() {
    kick();
    game->tick(engine::Engine::kFixedDeltaTime);
  }
};

void BM_FrameWithOneFixedStep_200Bodies50Controllers(benchmark::State& state) {
  BusyLevel level;
  for (auto _ : state) level.step();
}
BENCHMARK(BM_FrameWithOneFixedStep_200Bodies50Controllers)->Unit(benchmark::kMillisecond);

// The physics step alone: push changes, step the world, place objects, deliver callbacks.
void BM_PhysicsStep_200Bodies50Controllers(benchmark::State& state) {
  BusyLevel level;
  engine::PhysicsSystem& physics = engine::PhysicsSystem::of(*level.game);
  for (auto _ : state) {
    level.kick();
    physics.step(engine::Engine::kFixedDeltaTime);
  }
}
BENCHMARK(BM_PhysicsStep_200Bodies50Controllers)->Unit(benchmark::kMillisecond);

// ---- navigation of a 200 m × 200 m level with 500 obstacles ----------------------------------

Json largeLevel() {
  Json objects = level(200, 500);
  objects.push_back({{"name", "Guide"}, {"components", Json::array({{{"type", "NavMeshAgent"}}})}});
  return objects;
}

// Loading the scene file: objects, colliders, and the navigation mesh built when it has loaded.
void BM_LoadSceneAndBuildNavigation_200m500Boxes(benchmark::State& state) {
  enginetest::TempContent content;
  Json objects = largeLevel();
  numberObjects(objects);
  content.scene("Large", objects.dump());
  auto game = content.engine();
  for (auto _ : state) {
    if (!game->loadSceneNow("Large")) state.SkipWithError("the scene was refused");
    benchmark::DoNotOptimize(engine::NavigationSystem::of(*game).mesh());
  }
  state.counters["polygons"] = engine::NavigationSystem::of(*game).mesh()->polygonCount();
}
BENCHMARK(BM_LoadSceneAndBuildNavigation_200m500Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The build alone, from the loaded scene's colliders. Arg: threads (0 = one per core the process may use).
void BM_RebuildNavigation_200m500Boxes(benchmark::State& state) {
  enginetest::TempContent content;
  auto game = loadScene(content, "Large", largeLevel());
  engine::NavigationSystem& navigation = engine::NavigationSystem::of(*game);
  navigation.buildSettings().threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) navigation.rebuild();
  state.counters["polygons"] = navigation.mesh()->polygonCount();
}
BENCHMARK(BM_RebuildNavigation_200m500Boxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- 50 agents following paths ---------------------------------------------------------------

void BM_AgentsFrame_50Agents(benchmark::State& state) {
  enginetest::TempContent content;
  Json objects = level(200, 500);
  Sequence random(11);
  for (int i = 0; i < 50; ++i)
    objects.push_back({{"name", "Agent" + std::to_string(i)},
                       {"position", vec({random.next(-60, 60), 0, random.next(-60, 60)})},
                       {"components", Json::array({{{"type", "NavMeshAgent"}}})}});
  auto game = loadScene(content, "Crowd", objects);
  std::vector<engine::NavMeshAgent*> agents = game->findObjectsOfType<engine::NavMeshAgent>();
  auto sendOn = [&](engine::NavMeshAgent& agent) {
    while (!agent.SetDestination({random.next(-60, 60), 0, random.next(-60, 60)})) {
    }
  };
  for (engine::NavMeshAgent* agent : agents) sendOn(*agent);
  game->runFrames(60);  // paths found, everyone walking
  engine::NavigationSystem& navigation = engine::NavigationSystem::of(*game);
  for (auto _ : state) {
    navigation.frame();
    for (engine::NavMeshAgent* agent : agents)
      if (agent->hasArrived()) sendOn(*agent);
  }
}
BENCHMARK(BM_AgentsFrame_50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
TORVANE_DEFINE_TYPE(Pacer)
}  // namespace
