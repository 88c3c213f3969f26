/*
 * Simulates short-lived particles and tracers in two arrays whose sizes are fixed at construction,
 * so heavy use replaces old effects instead of growing memory. burst fills particle slots found by
 * takeSlot, while tracer writes round a ring. frame passes the engine's delta time to step, which
 * ages and moves what is alive, and a scene load clears everything.
 */
#include "engine/scene/EffectPool.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

float EffectParticle::size() const {
  // A life of zero counts as finished and gives the end size. At age 1 of 4, a size going from 2
  // to 6 is 3.
  const float t = life > 0 ? std::clamp(age / life, 0.0f, 1.0f) : 1.0f;
  return sizeStart + (sizeEnd - sizeStart) * t;
}

Color EffectParticle::colour() const {
  const float t = life > 0 ? std::clamp(age / life, 0.0f, 1.0f) : 1.0f;
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(colourStart.r, colourEnd.r), mix(colourStart.g, colourEnd.g), mix(colourStart.b, colourEnd.b),
          mix(colourStart.a, colourEnd.a)};
}

EffectPool::EffectPool(Engine& engine, size_t particleCapacity, size_t tracerCapacity)
    : engine_(&engine), particles_(std::max<size_t>(particleCapacity, 1)), tracers_(std::max<size_t>(tracerCapacity, 1)),
      born_(particles_.size(), 0) {
  // The listener can outlast the pool, so it holds a weak pointer and touches this only while the
  // pool's flag still exists.
  std::weak_ptr<bool> alive = alive_;
  engine.addSceneLoadedListener([this, alive](const std::string&) {
    if (alive.lock()) clear();
  });
}

EffectPool& EffectPool::of(Engine& engine) { return engine.service<EffectPool>(); }

// A dead slot if there is one (searched from where the last search stopped), else the oldest.
size_t EffectPool::takeSlot() {
  for (size_t n = 0; n < particles_.size(); ++n) {
    const size_t i = (cursor_ + n) % particles_.size();
    if (!particles_[i].alive()) {
      cursor_ = (i + 1) % particles_.size();
      return i;
    }
  }
  // Age here is the burst serial, not seconds lived, so particles of earlier bursts give way
  // before those of the current one.
  const auto oldest = std::min_element(born_.begin(), born_.end());
  return static_cast<size_t>(oldest - born_.begin());
}

void EffectPool::burst(const BurstSpec& spec, Vec3 position, Vec3 direction) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float length = glm::length(direction);
  const Vec3 axis = length > 1e-6f ? direction / length : Vec3(0, 1, 0);
  // A nearly vertical axis is crossed with X instead of Y, because parallel vectors have a zero
  // cross product that can't be normalized.
  const Vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
  const Vec3 up = glm::cross(side, axis);
  // Drawing the cosine uniformly, not the angle, keeps directions from crowding at the axis. A
  // spread of 60 degrees gives 0.5, so cosTheta runs from 1 down to 0.5.
  const float cosSpread = std::cos(glm::radians(std::clamp(spec.spreadDegrees, 0.0f, 180.0f)));
  ++serial_;
  for (int k = 0; k < spec.count; ++k) {
    const size_t slot = takeSlot();
    EffectParticle& p = particles_[slot];
    born_[slot] = serial_;
    // A direction spread evenly over the cone's cap.
    const float cosTheta = 1 - unit(random_) * (1 - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = unit(random_) * 6.2831853f;
    const Vec3 heading = axis * cosTheta + (side * std::cos(phi) + up * std::sin(phi)) * sinTheta;
    const Vec3 offset = (Vec3(unit(random_), unit(random_), unit(random_)) * 2.0f - 1.0f) * spec.jitter;
    p.position = position + offset;
    p.velocity = heading * (spec.speedMin + (spec.speedMax - spec.speedMin) * unit(random_));
    p.age = 0;
    p.life = spec.lifeMin + (spec.lifeMax - spec.lifeMin) * unit(random_);
    p.sizeStart = spec.sizeStart;
    p.sizeEnd = spec.sizeEnd;
    p.colourStart = spec.colourStart;
    p.colourEnd = spec.colourEnd;
    p.gravity = spec.gravity;
    p.drag = spec.drag;
    p.additive = spec.additive;
    p.bounces = spec.bounces;
    // The floor is a flat height below the burst's centre, before jitter, and not taken from scene
    // geometry.
    p.floor = position.y - spec.floorBelow;
  }
}

void EffectPool::tracer(Vec3 from, Vec3 to, float seconds, float width, Color colour) {
  tracers_[nextTracer_] = {from, to, 0, seconds, width, colour};
  // The slot written longest ago is taken next, even if its tracer is still showing.
  nextTracer_ = (nextTracer_ + 1) % tracers_.size();
}

void EffectPool::frame() { step(static_cast<float>(engine_->deltaTime())); }

void EffectPool::step(float seconds) {
  if (seconds <= 0) return;
  for (EffectParticle& p : particles_) {
    if (!p.alive()) continue;
    p.age += seconds;
    p.velocity.y -= p.gravity * seconds;
    // Without the limit, a drag of 30 over 0.05 seconds would give -0.5 and send the particle
    // backwards.
    p.velocity *= std::max(0.0f, 1 - p.drag * seconds);
    p.position += p.velocity * seconds;
    if (p.bounces && p.position.y < p.floor) {
      p.position.y = p.floor;
      // Landing at 10 units per second leaves 3.5 upwards, so bounces die down.
      p.velocity.y = std::abs(p.velocity.y) * 0.35f;
      p.velocity.x *= 0.6f;
      p.velocity.z *= 0.6f;
    }
  }
  for (Tracer& t : tracers_)
    if (t.alive()) t.age += seconds;
}

void EffectPool::clear() {
  // Ends lives early but keeps the slots in place for reuse.
  for (EffectParticle& p : particles_) p.age = p.life;
  for (Tracer& t : tracers_) t.age = t.life;
}

size_t EffectPool::alive() const {
  return static_cast<size_t>(std::count_if(particles_.begin(), particles_.end(), [](const EffectParticle& p) { return p.alive(); }));
}

}  // namespace engine
