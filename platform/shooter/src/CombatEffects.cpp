/*
 * Builds particle bursts for impacts, muzzle smoke, ejected casings and explosions and hands them
 * to the engine's EffectPool, which also draws the tracers. puff() describes a soft cloud and
 * chips() reworks one into falling bits; the effect functions start from these or from a bare
 * BurstSpec and override what differs. No state is kept here between calls.
 */
#include "shooter/CombatEffects.h"

#include <algorithm>

#include "engine/scene/EffectPool.h"

namespace shooter {

using engine::BurstSpec;
using engine::Color;
using engine::Vec3;

namespace {

// A cloud that swells while it fades out. speed and life are upper bounds, with lower bounds at
// 40% and 60% of them; size is a middle value, so that 0.2 grows from 0.1 to 0.32.
BurstSpec puff(Color colour, int count, float speed, float size, float life) {
  BurstSpec b;
  b.count = count;
  b.speedMin = speed * 0.4f;
  b.speedMax = speed;
  b.spreadDegrees = 55;
  b.lifeMin = life * 0.6f;
  b.lifeMax = life;
  b.sizeStart = size * 0.5f;
  b.sizeEnd = size * 1.6f;
  b.colourStart = colour;
  b.colourEnd = {colour.r, colour.g, colour.b, 0};
  b.gravity = 1.5f;
  b.drag = 3;
  return b;
}

// Small bits thrown off the surface that fall.
BurstSpec chips(Color colour, int count, float speed) {
  BurstSpec b = puff(colour, count, speed, 0.04f, 0.5f);
  b.sizeStart = b.sizeEnd = 0.035f;
  // Solid bits keep their full colour to the end, where the puff underneath would have faded to
  // nothing.
  b.colourEnd = colour;
  b.gravity = 9.8f;
  b.drag = 0.5f;
  b.bounces = true;
  b.floorBelow = 3;
  return b;
}

}  // namespace

// Each case sends two bursts along the surface normal, a cloud and thrown bits. There is no
// default, so a surface kind added to the enum shows nothing until it gets a case here.
void impactEffect(engine::Engine& engine, Vec3 point, Vec3 normal, SurfaceKind surface) {
  engine::EffectPool& pool = engine::EffectPool::of(engine);
  switch (surface) {
    case SurfaceKind::Dirt:
      pool.burst(puff({0.55f, 0.47f, 0.36f, 0.8f}, 7, 2.2f, 0.22f, 0.7f), point, normal);
      pool.burst(chips({0.35f, 0.28f, 0.2f, 1}, 5, 3), point, normal);
      break;
    case SurfaceKind::Stone:
      pool.burst(puff({0.7f, 0.69f, 0.66f, 0.75f}, 6, 2, 0.2f, 0.6f), point, normal);
      pool.burst(chips({0.5f, 0.49f, 0.47f, 1}, 6, 4), point, normal);
      break;
    case SurfaceKind::Wood:
      pool.burst(puff({0.62f, 0.5f, 0.34f, 0.6f}, 4, 1.5f, 0.14f, 0.5f), point, normal);
      pool.burst(chips({0.75f, 0.58f, 0.36f, 1}, 7, 3.5f), point, normal);
      break;
    case SurfaceKind::Metal: {
      BurstSpec sparks = chips({1, 0.85f, 0.4f, 1}, 9, 6);
      // Sparks are chips that glow: the shorter life and the fade to transparent orange make them
      // burn out where ordinary chips would go on falling.
      sparks.additive = true;
      sparks.lifeMin = 0.12f;
      sparks.lifeMax = 0.3f;
      sparks.colourEnd = {1, 0.4f, 0.1f, 0};
      pool.burst(sparks, point, normal);
      pool.burst(puff({0.6f, 0.6f, 0.62f, 0.45f}, 3, 1, 0.12f, 0.4f), point, normal);
      break;
    }
    case SurfaceKind::Flesh: {
      BurstSpec blood = puff({0.55f, 0.04f, 0.03f, 0.95f}, 10, 2.5f, 0.1f, 0.45f);
      blood.gravity = 6;
      blood.spreadDegrees = 70;
      pool.burst(blood, point, normal);
      pool.burst(chips({0.45f, 0.02f, 0.02f, 1}, 6, 2.5f), point, normal);
      break;
    }
  }
}

void muzzleEffect(engine::Engine& engine, Vec3 muzzle, Vec3 forward, Vec3 right, bool casing) {
  engine::EffectPool& pool = engine::EffectPool::of(engine);
  BurstSpec smoke = puff({0.78f, 0.78f, 0.8f, 0.35f}, 4, 0.8f, 0.12f, 0.9f);
  smoke.gravity = -0.6f;  // rises
  smoke.spreadDegrees = 25;
  smoke.sizeEnd = 0.35f;
  pool.burst(smoke, muzzle, forward);
  // Weapons that throw no casing still get the smoke above.
  if (!casing) return;
  BurstSpec shell;
  shell.count = 1;
  shell.speedMin = 1.8f;
  shell.speedMax = 2.6f;
  shell.spreadDegrees = 15;
  shell.lifeMin = shell.lifeMax = 0.9f;
  shell.sizeStart = shell.sizeEnd = 0.03f;
  shell.colourStart = shell.colourEnd = {0.85f, 0.65f, 0.25f, 1};
  shell.gravity = 9.8f;
  shell.bounces = true;
  // The shell leaves 0.15 behind the muzzle, to the right and upwards: with a level unit right
  // vector, 0.9 of up sends it about 42 degrees above the horizontal.
  pool.burst(shell, muzzle - forward * 0.15f, glm::normalize(right + Vec3(0, 0.9f, 0)));
}

void tracerEffect(engine::Engine& engine, Vec3 from, Vec3 to) { engine::EffectPool::of(engine).tracer(from, to); }

void explosionEffect(engine::Engine& engine, Vec3 centre, float radius) {
  engine::EffectPool& pool = engine::EffectPool::of(engine);
  // The picture scales with r, so the clamp keeps very small and very large blasts presentable: a
  // radius of 0.5 is drawn as 1 and one of 30 as 12. Only the look is bounded here, not the reach
  // of the damage.
  const float r = std::clamp(radius, 1.0f, 12.0f);
  BurstSpec fire;
  fire.count = 28;
  fire.speedMin = r * 0.4f;
  fire.speedMax = r * 1.1f;
  // The fire spreads to all sides, so its burst needs no direction.
  fire.spreadDegrees = 180;
  fire.lifeMin = 0.25f;
  fire.lifeMax = 0.55f;
  fire.sizeStart = r * 0.35f;
  fire.sizeEnd = r * 0.6f;
  fire.colourStart = {1, 0.75f, 0.3f, 1};
  fire.colourEnd = {0.9f, 0.25f, 0.05f, 0};
  fire.drag = 4;
  fire.additive = true;
  fire.jitter = r * 0.15f;
  pool.burst(fire, centre + Vec3(0, 0.4f, 0));
  // Of the values set for the fire only jitter survives, since the rest are replaced below. A
  // setting added to the fire also reaches the smoke unless it is overridden here.
  BurstSpec smoke = fire;
  smoke.count = 12;
  smoke.speedMin = r * 0.2f;
  smoke.speedMax = r * 0.5f;
  smoke.spreadDegrees = 75;
  smoke.lifeMin = 1.6f;
  smoke.lifeMax = 2.8f;
  smoke.sizeStart = r * 0.3f;
  smoke.sizeEnd = r * 0.7f;
  smoke.colourStart = {0.22f, 0.21f, 0.2f, 0.75f};
  smoke.colourEnd = {0.45f, 0.44f, 0.43f, 0};
  smoke.gravity = -1.2f;
  smoke.drag = 1.2f;
  smoke.additive = false;
  pool.burst(smoke, centre + Vec3(0, 0.6f, 0));
  // Debris pushed out by the blast, flying faster the stronger it is, falling back to the ground.
  BurstSpec debris = chips({0.25f, 0.22f, 0.2f, 1}, 24, r * 2.2f);
  debris.spreadDegrees = 80;
  // Raises the lower bound that chips() set at 40% of the top speed, so debris flies at r to 2.2
  // r: for a radius of 5, between 5 and 11.
  debris.speedMin = r;
  debris.sizeStart = debris.sizeEnd = 0.09f;
  debris.lifeMin = 1.2f;
  debris.lifeMax = 2.0f;
  // Matches the 0.3 by which the burst point is raised below; change the two together.
  debris.floorBelow = 0.3f;
  pool.burst(debris, centre + Vec3(0, 0.3f, 0));
}

}  // namespace shooter
