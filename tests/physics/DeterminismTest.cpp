// The same scene and the same calls give the same results, bit for bit.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "SceneHelpers.h"
#include "engine/physics/NavCrowd.h"
#include "engine/physics/NavMeshBuilder.h"

namespace engine::physics {
namespace {

using namespace testing;

// Runs one busy scene repeatedly and demands identical results, first within one process and then
// between two. runScene feeds positions, rotations, velocities and events into a Record in a fixed
// order, so two records can be compared element by element or reduced to one number by digestOf.
// The second test starts its own executable again with an environment variable set; that child
// writes its digest to a temporary file, which the parent reads and compares with its own run.
struct Record {
  std::vector<float> numbers;  // every position, rotation and velocity, every step
  // Collider ids and trigger phases in the order they were reported, so the same events in another
  // order count as a difference.
  std::vector<std::uint32_t> events;

  void add(Vec3 v) { numbers.insert(numbers.end(), {v.x, v.y, v.z}); }
  void add(Quat q) { numbers.insert(numbers.end(), {q.x, q.y, q.z, q.w}); }
};

// Hashes the raw bytes, numbers first and then events, so a change in the last bit of one float
// changes the input. The multiplication wraps modulo 2^64, which is well defined for unsigned
// integers.
std::uint64_t digestOf(const Record& r) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&](const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  mix(r.numbers.data(), r.numbers.size() * sizeof(float));
  mix(r.events.data(), r.events.size() * sizeof(std::uint32_t));
  return hash;
}

// Compares bytes because float equality would accept 0.0 against -0.0 and reject identical NaNs.
// The size test comes first so that memcmp does not read past the shorter vector.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A pile of boxes and balls falling on a floor, walkers pushing through them and a zone, a
// kinematic sweeper, and agents crossing a level around a wall.
Record runScene() {
  Record record;
  PhysicsWorld world;
  addFloor(world);
  addStaticBox(world, {0, 1.5f, 4}, {6, 1.5f, 0.5f});
  addStaticBox(world, {0, 1, -3}, {2, 1, 2}, true);
  std::vector<BodyId> bodies;
  for (int i = 0; i < 40; ++i) {
    // Start positions depend only on the index, with no random source. Each body starts 0.8 m
    // above the previous one, so they arrive at the pile one after another.
    Vec3 p{std::sin(i * 1.3f) * 2.0f, 1.0f + 0.8f * i, std::cos(i * 0.7f) * 2.0f};
    if (i % 2) {
      bodies.push_back(addBall(world, p, 0.3f));
    } else {
      BodyDesc desc;
      desc.pose = {p, glm::angleAxis(0.3f * i, glm::normalize(Vec3(1, 2, 3)))};
      bodies.push_back(world.createBody(desc));
      world.attachCollider(bodies.back(), boxDesc({0.3f, 0.2f, 0.4f}));
    }
  }
  BodyDesc sweeperDesc;
  sweeperDesc.isKinematic = true;
  BodyId sweeper = world.createBody(sweeperDesc);
  world.attachCollider(sweeper, boxDesc({0.2f, 0.5f, 3}));
  std::vector<ControllerId> walkers;
  for (int i = 0; i < 4; ++i) walkers.push_back(addWalker(world, {-6.0f + 4 * i, 0, -6}));

  for (int step = 0; step < 300; ++step) {
    float t = step * kStep;
    for (std::size_t i = 0; i < walkers.size(); ++i)
      world.move(walkers[i], {0.06f * std::sin(t + i), -0.1f, 0.06f * std::cos(t * 0.5f + i)});
    // The target comes from absolute time and not from the last position, so no rounding error
    // builds up in the sweeper's path.
    world.movePosition(sweeper, {5 * std::sin(t), 0.5f, 0});
    // Pushes a different body every 25 steps: step 25 picks index 25, step 50 picks 50 % 40 = 10.
    if (step % 25 == 0) world.addForce(bodies[step % bodies.size()], {0, 200, 50}, ForceMode::Force);
    world.step(kStep);
    for (BodyId b : bodies) {
      record.add(world.bodyPose(b).position);
      record.add(world.bodyPose(b).rotation);
      record.add(world.velocity(b));
    }
    for (ControllerId c : walkers) record.add(world.controllerPosition(c));
    // Events are read after step and before the next one, while they belong to the step just
    // recorded.
    for (const auto& e : world.triggerEvents())
      record.events.insert(record.events.end(), {std::uint32_t(e.trigger), std::uint32_t(e.other), std::uint32_t(e.phase)});
    for (const auto& e : world.collisionEvents()) {
      record.events.insert(record.events.end(), {std::uint32_t(e.a), std::uint32_t(e.b)});
      record.numbers.push_back(e.relativeSpeed);
    }
  }
  // Two empty lists would compare equal, so the scene must prove that it produced contacts or
  // trigger events.
  EXPECT_FALSE(record.events.empty());

  auto mesh = NavMeshBuilder().build(world.navigationGeometry());
  NavCrowd crowd(*mesh);
  std::vector<AgentId> agents;
  for (int i = 0; i < 10; ++i) {
    agents.push_back(crowd.addAgent({-8.0f + 1.7f * i, 0, 12}));
    // Start and goal are mirrored in x, so the agents' routes cross and they have to deal with one
    // another as well as with the wall.
    crowd.setDestination(agents.back(), {8.0f - 1.7f * i, 0, -12});
  }
  for (int frame = 0; frame < 600; ++frame) {
    crowd.update(1.0f / 60.0f);
    for (AgentId a : agents) record.add(crowd.position(a));
  }
  return record;
}

TEST(Determinism, TwoRunsOfTheSameSceneMatchBitForBit) {
  Record first = runScene();
  Record second = runScene();
  EXPECT_TRUE(sameBits(first.numbers, second.numbers));
  EXPECT_EQ(first.events, second.events);
}

// Runs this same test in a child process (another address layout, another heap) and compares.
TEST(Determinism, AnotherProcessGetsTheSameDigest) {
  constexpr const char* kOut = "TORVANE_PHYSICS_DIGEST_FILE";
  // The variable is set only for the child. Returning here also keeps the child from starting a
  // child of its own.
  if (const char* out = std::getenv(kOut)) {  // the child's part
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the process exits.
    std::ofstream(out) << digestOf(runScene());
    return;
  }
  // The process id keeps test runs going on at the same time from sharing a file.
  auto file = std::filesystem::temp_directory_path() / ("torvane-physics-digest-" + std::to_string(getpid()));
  std::string filter = "--gtest_filter=Determinism.AnotherProcessGetsTheSameDigest";
  std::string env = std::string(kOut) + "=" + file.string();
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  // envp holds borrowed pointers, so env must stay alive and unchanged until the spawn. The null
  // pointer added next ends the array, as posix_spawn requires.
  envp.push_back(env.data());
  envp.push_back(nullptr);
  // On Linux this link names the running executable, so the child runs the same build whatever the
  // working directory is.
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = 0;
  // posix_spawn returns an error number directly, and 0 means success.
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code is meaningful only after a normal exit, hence the order of the two tests. A
  // child killed by a signal fails here, before its file is read.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::uint64_t theirs = 0;
  std::ifstream(file) >> theirs;
  std::filesystem::remove(file);
  EXPECT_EQ(digestOf(runScene()), theirs);
}

}  // namespace
}  // namespace engine::physics
