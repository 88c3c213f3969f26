// One fixed step of a busy scene: dynamic bodies tumbling, walkers moving through trigger zones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchScenes.h"

namespace engine::physics::bench {
namespace {

constexpr float kStep = 0.02f;

struct BusyScene {
  PhysicsWorld world;
  std::vector<BodyId> bodies;
  std::vector<ControllerId> walkers;
  int stepCount = 0;

  BusyScene(int bodyCount, int walkerCount) {
    buildLevel(world, 60, 40);
    for (int i = 0; i < 20; ++i)  // trigger zones the walkers cross
      world.createStaticCollider(box({2, 1, 2}, false, true), {{-25.0f + 2.5f * i, 1, (i % 2) ? 10.f : -10.f}, Quat(1, 0, 0, 0)});
    Sequence random(3);
    for (int i = 0; i < bodyCount; ++i) {
      BodyDesc desc;
      desc.pose.position = {random.next(-20, 20), random.next(1, 6), random.next(-20, 20)};
      BodyId id = world.createBody(desc);
      ColliderDesc shape;
      shape.shape = (i % 2) ? Shape::sphere(0.3f) : Shape::box({0.3f, 0.25f, 0.4f});
      world.attachCollider(id, shape);
      bodies.push_back(id);
    }
    for (int i = 0; i < walkerCount; ++i) {
      ControllerSettings settings;
      settings.radius = 0.4f;
      settings.height = 1.8f;
      settings.center = {0, 0.9f, 0};
      walkers.push_back(world.createController({-24.0f + (i % 10) * 5.0f, 0.05f, -24.0f + (i / 10) * 10.0f}, settings));
    }
    for (int i = 0; i < 100; ++i) frame();  // past the first fall
  }

  // One fixed step as the engine runs it: the walkers move, a few bodies are kicked, the world steps.
  void frame() {
    float t = stepCount * kStep;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      float heading = t * 0.3f + float(i);
      world.move(walkers[i], {0.08f * std::cos(heading), -0.2f, 0.08f * std::sin(heading)});
    }
    for (std::size_t i = stepCount % 10; i < bodies.size(); i += 10)  // keeps the pile awake and moving
      world.addForce(bodies[i], {std::sin(t + i) * 2, 6, std::cos(t + i) * 2}, ForceMode::VelocityChange);
    world.step(kStep);
    ++stepCount;
  }
};

void BM_StepWithBodiesAndControllers(benchmark::State& state) {
  BusyScene scene(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    scene.frame();
    benchmark::DoNotOptimize(scene.world.triggerEvents().size());
  }
}
BENCHMARK(BM_StepWithBodiesAndControllers)->Args({200, 50})->Unit(benchmark::kMillisecond);

void BM_ControllerMove(benchmark::State& state) {
  BusyScene scene(0, 1);
  int moves = 0;
  for (auto _ : state) {
    float way = (moves++ / 100) % 2 ? -1.0f : 1.0f;  // to and fro across the floor
    scene.world.move(scene.walkers[0], {0.05f * way, -0.1f, 0.03f * way});
    benchmark::DoNotOptimize(scene.world.isGrounded(scene.walkers[0]));
  }
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::physics::bench
