// Particle systems: emission by burst and rate, cycles, stopping, children, and determinism.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {

// A looping system of a burst of 5 and 10 per second, long-lived unless `setUp` says otherwise;
// it starts playing on awake.
ParticleSystem& makeSystem(Engine& game, const std::string& name = "Sparks", Transform* parent = nullptr,
                           const std::function<void(ParticleSystem&)>& setUp = {}) {
  GameObject& o = game.createObject(name, parent);
  o.setActive(false);  // set up before it plays on awake
  auto* s = o.addComponent<ParticleSystem>();
  s->burstCount = 5;
  s->emissionRate = 10;
  // A lifetime of 100 seconds outlasts every run in these tests, so unless setUp shortens it,
  // counts show emission alone.
  s->startLifetime = 100;
  s->duration = 5;
  // Running last lets setUp override the values above, and running before activation lets the
  // first burst already use them.
  if (setUp) setUp(*s);
  o.setActive(true);
  return *s;
}

// Copies the positions in the system's own order, so the result stays valid after the engine is
// gone.
std::vector<Vec3> positions(const ParticleSystem& s) {
  std::vector<Vec3> out;
  for (const Particle& p : s.particles()) out.push_back(p.position);
  return out;
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
  // Each run builds its own engine, so nothing but the seed can differ between runs.
  auto run = [](std::uint64_t seed) {
    Engine game(EngineOptions{"", "", seed});
    ParticleSystem& s = makeSystem(game);
    game.runFrames(30);
    return positions(s);
  };
  const auto first = run(7);
  EXPECT_EQ(first.size(), 10u);  // the burst of 5, then 10 per second for half a second
  // The comparison is exact, with no tolerance: a change in the order of random draws or in
  // particle order would fail it.
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST(Particles, SystemsDrawTheirSeedOnceAndLeaveTheGamesRandomChoicesAlone) {
  Engine game(EngineOptions{"", "", 3});
  ParticleSystem& s = makeSystem(game);
  game.runFrames(60);
  ASSERT_GT(s.particleCount(), 10);
  // A twin generator with the game's seed predicts its next value. If emission drew from the
  // game's generator, the two would be out of step after 60 frames.
  Random expected(3);
  expected.next();  // the one draw that seeded the system
  // Both generators advance here, which keeps them level for the second comparison.
  EXPECT_EQ(game.random().next(), expected.next());

  makeSystem(game, "Fixed", nullptr, [](ParticleSystem& s) { s.randomSeed = 42; });
  game.runFrames(1);
  EXPECT_EQ(game.random().next(), expected.next()) << "a fixed seed draws nothing";
}

TEST(Particles, BurstsComeAtEachCycleAndRateFillsBetween) {
  Engine game;
  ParticleSystem& s = makeSystem(game, "Sparks", nullptr, [](ParticleSystem& s) { s.duration = 1; });
  EXPECT_EQ(s.particleCount(), 5) << "the first burst comes with Play";
  game.runFrames(30);
  EXPECT_EQ(s.particleCount(), 10);
  // One frame more than needed steps clearly over the one-second mark. The count is 5 + 10 + 5 =
  // 20, as a single extra frame is worth only a sixth of a particle.
  game.runFrames(31);  // past the end of the first cycle: another burst
  EXPECT_EQ(s.particleCount(), 20);
}

TEST(Particles, AOneShotEffectStopsAfterItsDurationOnceItsParticlesAreGone) {
  Engine game;
  ParticleSystem& s = makeSystem(game, "Sparks", nullptr, [](ParticleSystem& s) {
    s.loop = false;
    s.duration = 1;
    s.startLifetime = 0.5f;
  });
  // 70 frames are about 1.17 s: emission ended at 1 s, but particles born just before that live
  // until nearly 1.5 s. The 30 frames further on reach 1.67 s, past them all.
  game.runFrames(70);
  EXPECT_FALSE(s.isEmitting());
  EXPECT_TRUE(s.isPlaying()) << "its last particles still live";
  game.runFrames(30);
  EXPECT_EQ(s.particleCount(), 0);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isAlive());
}

TEST(Particles, StopLetsParticlesLiveOutAndClearRemovesThem) {
  Engine game;
  ParticleSystem& s = makeSystem(game, "Sparks", nullptr, [](ParticleSystem& s) { s.startLifetime = 1; });
  s.Stop(false);
  // An explicit Stop ends isPlaying at once even with particles left, unlike running out the
  // duration, where it stays true until they are gone.
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.particleCount(), 5);
  // Half a second at 10 per second would have added 5 particles if emission went on.
  game.runFrames(30);
  EXPECT_EQ(s.particleCount(), 5) << "no more are emitted";
  EXPECT_TRUE(s.isAlive());
  game.runFrames(31);
  EXPECT_FALSE(s.isAlive());

  s.Play(false);
  // Clear takes away the burst that Play has just emitted but does not stop the system.
  s.Clear(false);
  EXPECT_EQ(s.particleCount(), 0);
  EXPECT_TRUE(s.isPlaying());
}

TEST(Particles, ChildrenPlayAndStopWithTheirParentWhenAsked) {
  Engine game;
  ParticleSystem& parent = makeSystem(game, "Explosion");
  ParticleSystem& child = makeSystem(game, "Smoke", &parent.transform());
  // Both systems began playing on awake, so they are stopped and emptied first to give the counts
  // below a clean start.
  parent.StopAndClear(true);
  EXPECT_FALSE(child.isPlaying());
  parent.Play(false);
  EXPECT_FALSE(child.isPlaying());
  parent.Play(true);
  EXPECT_TRUE(child.isPlaying());
  // Still 5: the parent was already playing when Play(true) reached it, so it did not burst a
  // second time.
  EXPECT_EQ(parent.particleCount(false), 5);
  EXPECT_EQ(parent.particleCount(true), 10);
  parent.StopAndClear(false);
  EXPECT_TRUE(parent.isAlive(true)) << "the child still plays";
  EXPECT_FALSE(parent.isAlive(false));
}

TEST(Particles, SwitchingOffClearsAndSwitchingOnPlaysAgain) {
  Engine game;
  ParticleSystem& s = makeSystem(game);
  game.runFrames(10);
  // Clearing happens within setActive, as no frame runs before the checks.
  s.gameObject().setActive(false);
  EXPECT_EQ(s.particleCount(), 0);
  EXPECT_FALSE(s.isPlaying());
  s.Play(false);
  EXPECT_FALSE(s.isPlaying()) << "an inactive system does not play";
  s.gameObject().setActive(true);
  EXPECT_TRUE(s.isPlaying());
  // Exactly the new burst, with nothing carried over from the ten frames before.
  EXPECT_EQ(s.particleCount(), 5);
  // playOnAwake is consulted at each activation, not just the first.
  s.playOnAwake = false;
  s.gameObject().setActive(false);
  s.gameObject().setActive(true);
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
