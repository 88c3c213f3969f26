/*
 * Emits and moves simple particles on the CPU. Play starts a cycle with a burst, and update then
 * ages and moves live particles, removes expired ones and emits new ones at the set rate. playing_
 * covers the whole effect, while emitting_ ends earlier for a one-shot whose last particles are
 * still in flight. The public calls act on this system alone or through forEachSystem on those
 * among its children.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace engine {

TORVANE_DEFINE_TYPE(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("additive", &ParticleSystem::additive)
      .field("randomSeed", &ParticleSystem::randomSeed);
  t.op("Play", &ParticleSystem::playOp).op("Stop", &ParticleSystem::stopOp).op("Clear", &ParticleSystem::clearOp);
  t.op("Emit", &ParticleSystem::Emit);
}

template <class Fn>
void ParticleSystem::forEachSystem(bool withChildren, Fn fn) {
  if (!withChildren) return fn(*this);
  for (ParticleSystem* system : gameObject().getComponentsInChildren<ParticleSystem>(false)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.playOwn(); });
}
void ParticleSystem::Stop(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.stopOwn(false); });
}
void ParticleSystem::StopAndClear(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.stopOwn(true); });
}
void ParticleSystem::Clear(bool withChildren) {
  forEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

// After a Stop without clearing this stays true until the remaining particles have expired.
bool ParticleSystem::isAlive(bool withChildren) const {
  if (!withChildren) return playing_ || !particles_.empty();
  for (const ParticleSystem* s : gameObject().getComponentsInChildren<ParticleSystem>(false))
    if (s->playing_ || !s->particles_.empty()) return true;
  return false;
}

int ParticleSystem::particleCount(bool withChildren) const {
  if (!withChildren) return static_cast<int>(particles_.size());
  int count = 0;
  for (const ParticleSystem* s : gameObject().getComponentsInChildren<ParticleSystem>(false))
    count += static_cast<int>(s->particles_.size());
  return count;
}

void ParticleSystem::onEnable() {
  if (playOnAwake) playOwn();
}

// An inactive effect shows nothing; switched on again it starts over (when it plays on awake).
void ParticleSystem::onDisable() { stopOwn(true); }

void ParticleSystem::update() { simulate(static_cast<float>(engine().deltaTime())); }

void ParticleSystem::playOwn() {
  // Play on a running system does nothing, so the burst is not repeated. After a Stop a new cycle
  // starts beside the particles still alive.
  if (!isActiveAndEnabled() || playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emissionDebt_ = 0;
  // The cycle's burst comes out at once, so that a Play is visible in the same frame.
  for (int i = 0; i < burstCount; ++i) emitOne();
}

void ParticleSystem::stopOwn(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

// Works on a stopped system too, as simulate moves particles whether or not the system plays. A
// count of 0 or less emits nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity counts within the same step: from rest with a
    // modifier of 1 and dt 0.1, velocity becomes -0.981 and the particle drops 0.0981.
    p.velocity.y -= kGravity * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, which frees room under maxParticles. New
  // ones are not aged until the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing_) advanceEmission(dt);
  // A finished one-shot effect stops by itself once its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::advanceEmission(float dt) {
  if (!emitting_) return;
  // The lower bound keeps a duration of 0 from making steps of no length, which would never use up
  // the remaining time.
  const double cycle = std::max(0.001, static_cast<double>(duration));
  double remaining = dt;
  // A long frame is cut at cycle ends so that no burst is lost. For a looping 1 second cycle at
  // 0.9 with dt 0.3, the first step is 0.1, the burst comes out, and a step of 0.2 follows.
  while (remaining > 0) {
    const double step = std::min(remaining, cycle - cycleTime_);
    // Fractions of a particle carry over between frames: at a rate of 10, the first 0.25 seconds
    // owe 2.5, so two come out and 0.5 stays.
    emissionDebt_ += step * std::max(0.0f, emissionRate);
    for (; emissionDebt_ >= 1; emissionDebt_ -= 1) emitOne();
    cycleTime_ += step;
    remaining -= step;
    // The small tolerance lets a cycle that rounding left just short of its end count as complete.
    if (cycleTime_ + 1e-9 < cycle) break;
    if (!loop) {
      // Only emission ends here; simulate clears playing_ once the particles are gone.
      emitting_ = false;
      cycleTime_ = cycle;
      return;
    }
    cycleTime_ = 0;
    for (int i = 0; i < burstCount; ++i) emitOne();
  }
}

void ParticleSystem::ensureSeeded() {
  if (seeded_) return;
  // A set seed gives a repeatable sequence, and 0 draws one from the engine's generator. Play and
  // Stop do not reseed, so a replay continues the sequence.
  random_.setSeed(randomSeed != 0 ? static_cast<std::uint64_t>(randomSeed) : engine().random().next());
  seeded_ = true;
}

// An even z together with an even angle spreads directions evenly over the sphere. r is the ring's
// radius at that height: z = 0.6 gives r = 0.8. The max guards the root against rounding below 0.
Vec3 ParticleSystem::randomDirection() {
  const float z = random_.range(-1.0f, 1.0f);
  const float angle = random_.range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

void ParticleSystem::emitOne() {
  // At the limit the particle is dropped, not postponed, since advanceEmission lowers its debt all
  // the same.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  ensureSeeded();
  Particle p;
  // Uniform in the sphere: a random direction at a distance that grows with the cube root.
  p.position = transform().position() + randomDirection() * (shapeRadius * std::cbrt(random_.value()));
  // A second random direction is drawn, so a particle need not fly away from the centre. Speed,
  // lifetime, size and color are copied at birth, and later changes to the fields affect new
  // particles only.
  p.velocity = randomDirection() * startSpeed;
  p.lifetime = startLifetime;
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

}  // namespace engine
