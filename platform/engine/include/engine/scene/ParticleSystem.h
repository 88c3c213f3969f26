#pragma once
// A particle effect (smoke, sparks, a burst from an opened box): emits particles from a sphere
// around its object for `duration` seconds (again and again when looping), each living
// `startLifetime` seconds. The simulation is deterministic: it runs on the game clock and draws
// from the system's own generator, seeded once from the engine's seeded generator (or from
// `randomSeed` when that is set), so the game's own random choices are not consumed per particle.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {

struct Particle {
  Vec3 position;  // world space
  Vec3 velocity;
  float age = 0;
  float lifetime = 0;
  float size = 0;
  Color color;
};

class ParticleSystem : public Behaviour {
  TORVANE_COMPONENT(ParticleSystem, Behaviour)
 public:
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;  // plays each time the system becomes active and enabled
  float startLifetime = 5;
  float startSpeed = 5;  // outwards, in a random direction
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;  // 1 falls with the world's gravity
  float emissionRate = 10;    // particles per second while emitting
  int burstCount = 0;         // particles emitted at once at the start of each cycle
  float shapeRadius = 1;      // particles start inside a sphere of this radius
  int maxParticles = 1000;
  bool additive = false;  // glows (fire, sparks) instead of covering
  int randomSeed = 0;     // 0: seeded from the engine's generator on the first play

  static void reflect(TypeBuilder<ParticleSystem>& t);

  // Starts emitting from the beginning of a cycle (a playing system keeps playing). With children,
  // the systems on active child objects do the same.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives.
  void Stop(bool withChildren = true);
  // Stops emitting and removes every live particle at once.
  void StopAndClear(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Playing, or holding particles that are still alive.
  bool isAlive(bool withChildren = true) const;
  int particleCount(bool withChildren = false) const;
  double time() const { return cycleTime_; }  // seconds into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  template <class Fn>
  void forEachSystem(bool withChildren, Fn fn);
  void playOwn();
  void stopOwn(bool clear);
  void simulate(float dt);
  void advanceEmission(float dt);
  void emitOne();
  void ensureSeeded();
  Vec3 randomDirection();

  // Operations for scene events: the 0-argument forms act on the children as well.
  void playOp() { Play(true); }
  void stopOp() { Stop(true); }
  void clearOp() { Clear(true); }

  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  double cycleTime_ = 0;
  double emissionDebt_ = 0;  // fractional particles owed by the emission rate
};

}  // namespace engine
