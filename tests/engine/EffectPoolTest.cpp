// The pooled effects: bursts take free slots, a full pool gives back its oldest particles, nothing
// grows, and everything ages on the game clock.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/EffectPool.h"

using engine::BurstSpec;
using engine::EffectPool;
using engine::Vec3;

namespace {

BurstSpec burstOf(int count, float life) {
  BurstSpec b;
  b.count = count;
  b.lifeMin = b.lifeMax = life;
  b.speedMin = b.speedMax = 0;  // each burst stays where it was made, to tell them apart
  return b;
}

TEST(EffectPool, AFullPoolReusesItsOldestParticlesAndNeverGrows) {
  engine::Engine game;
  EffectPool pool(game, 10, 2);
  pool.burst(burstOf(6, 5), {0, 0, 0});  // the first burst, oldest
  pool.step(0.1f);
  pool.burst(burstOf(6, 1), {5, 0, 0});  // needs two of the first burst's slots
  EXPECT_EQ(pool.capacity(), 10u);
  EXPECT_EQ(pool.alive(), 10u);
  int fromFirst = 0;
  for (const auto& p : pool.particles())
    if (p.alive() && glm::length(p.position) < 3) ++fromFirst;
  EXPECT_EQ(fromFirst, 4) << "the newest burst is whole; the oldest gave up two";

  pool.step(1.0f);  // the second burst dies, its slots are free again
  EXPECT_EQ(pool.alive(), 4u);
  pool.burst(burstOf(6, 1), {9, 0, 0});
  fromFirst = 0;
  for (const auto& p : pool.particles())
    if (p.alive() && glm::length(p.position) < 3) ++fromFirst;
  EXPECT_EQ(fromFirst, 4) << "free slots are taken before live ones";

  for (int i = 0; i < 5; ++i) pool.tracer({0, 0, 0}, {0, 0, 10}, 1);
  EXPECT_EQ(pool.tracers().size(), 2u) << "tracers reuse their ring too";
}

TEST(EffectPool, ParticlesAgeMoveAndFadeOnTheGameClockAndBouncersStayAboveTheirFloor) {
  engine::Engine game;
  auto& pool = EffectPool::of(game);
  BurstSpec b = burstOf(20, 2);
  b.speedMin = b.speedMax = 4;
  b.spreadDegrees = 0;  // straight along the direction
  b.gravity = 9.8f;
  b.bounces = true;
  b.floorBelow = 1;
  b.colourStart = {1, 0, 0, 1};
  b.colourEnd = {1, 0, 0, 0};
  pool.burst(b, {0, 2, 0}, {1, 0, 0});
  for (int i = 0; i < 60; ++i) game.tick(1.0 / 60);
  for (const auto& p : pool.particles()) {
    if (!p.alive()) continue;
    EXPECT_GE(p.position.y, 1.0f - 1e-4f) << "never below the floor";
    EXPECT_GT(p.position.x, 1.0f) << "moved along the burst";
    EXPECT_NEAR(p.colour().a, 0.5f, 0.05f) << "half its life gone";
  }
  game.setTimeScale(0);
  const Vec3 before = pool.particles()[0].position;
  for (int i = 0; i < 30; ++i) game.tick(1.0 / 60);
  EXPECT_EQ(pool.particles()[0].position, before) << "a paused game holds its effects";
  game.setTimeScale(1);
  for (int i = 0; i < 90; ++i) game.tick(1.0 / 60);
  EXPECT_EQ(pool.alive(), 0u);
}

}  // namespace
