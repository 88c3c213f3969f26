// Building the navigation mesh of a large level, and a crowd of agents walking it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchScenes.h"
#include "engine/physics/NavCrowd.h"
#include "engine/physics/NavMeshBuilder.h"

namespace engine::physics::bench {
namespace {

constexpr float kLevelSize = 200;
constexpr int kObstacles = 500;

// Built on the first call and shared by both benchmarks. The default seed of buildLevel gives the
// same boxes in every run.
const NavGeometry& largeLevel() {
  static const NavGeometry geometry = [] {
    PhysicsWorld world;
    buildLevel(world, kLevelSize, kObstacles);
    return world.navigationGeometry();
  }();
  return geometry;
}

// Args: threads (0 = one per core the process may use), partition (0 watershed, 1 monotone, 2 layers).
void BM_BuildNavMesh200mWith500Boxes(benchmark::State& state) {
  NavBuildSettings settings;
  settings.threads = unsigned(state.range(0));
  // The argument is cast straight to the enum, so the registered numbers depend on the order of
  // its values.
  settings.partition = NavPartition(state.range(1));
  NavMeshBuilder builder(settings);
  const NavGeometry& geometry = largeLevel();
  int polygons = 0;
  // The mesh is a temporary, so its destruction is timed along with the build.
  for (auto _ : state) polygons = builder.build(geometry)->polygonCount();
  state.counters["polygons"] = polygons;
}
// Wall time is used because the default, the main thread's CPU time, would miss work done on other
// threads.
BENCHMARK(BM_BuildNavMesh200mWith500Boxes)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Crowd50AgentsFrame(benchmark::State& state) {
  // Static, since the library may call this function several times while settling on an iteration
  // count.
  static const std::unique_ptr<NavMesh> mesh = NavMeshBuilder().build(largeLevel());
  NavCrowd crowd(*mesh);
  Sequence random(11);
  // Draws points until one lies near the mesh. The range of ±90 keeps them 10 m inside the level's
  // edges at ±100.
  auto anywhere = [&] {
    for (;;)
      if (auto p = mesh->nearestPoint({random.next(-90, 90), 0, random.next(-90, 90)})) return *p;
  };
  std::vector<AgentId> agents;
  for (int i = 0; i < 50; ++i) {
    agents.push_back(crowd.addAgent(anywhere()));
    crowd.setDestination(agents.back(), anywhere());
  }
  constexpr float frame = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) crowd.update(frame);  // paths found, everyone walking
  for (auto _ : state) {
    crowd.update(frame);
    // An agent that has arrived, or has neither a path nor one pending, gets a new goal, which
    // keeps the crowd walking. One still waiting for its path is left alone.
    for (AgentId a : agents)
      if ((!crowd.hasPath(a) && !crowd.pathPending(a)) || crowd.hasArrived(a)) crowd.setDestination(a, anywhere());
  }
}
BENCHMARK(BM_Crowd50AgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::physics::bench
