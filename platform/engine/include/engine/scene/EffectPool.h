#pragma once
// Short-lived effects (impact puffs, blood, smoke, fireballs, debris, shell casings, tracers) as
// plain particles in fixed pools, so a fight allocates nothing: every burst takes free slots, and
// when none is free it takes back the oldest live ones. One pool per engine, stepped each frame on
// the game clock; the front end draws what is alive. A scene load clears it.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Engine;

// How a burst looks and moves. Particles leave `direction` within `spreadDegrees` (180: every way).
struct BurstSpec {
  int count = 8;
  float speedMin = 1, speedMax = 3;
  float spreadDegrees = 60;
  float lifeMin = 0.3f, lifeMax = 0.6f;
  float sizeStart = 0.1f, sizeEnd = 0.2f;
  Color colourStart{1, 1, 1, 1}, colourEnd{1, 1, 1, 0};
  float gravity = 0;       // m/s² downwards (negative rises: smoke)
  float drag = 0;          // fraction of speed lost per second
  float jitter = 0;        // metres of random offset at the start
  bool additive = false;   // glows (fire) instead of covering
  bool bounces = false;    // falls to the floor height below its start and hops (casings, debris)
  float floorBelow = 1.5f; // for bounces: how far below the start the floor is
};

struct EffectParticle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0, life = 0;  // dead when age ≥ life
  float sizeStart = 0, sizeEnd = 0;
  Color colourStart, colourEnd;
  float gravity = 0, drag = 0, floor = 0;
  bool additive = false, bounces = false;

  bool alive() const { return age < life; }
  float size() const;
  Color colour() const;
};

struct Tracer {
  Vec3 from{0, 0, 0}, to{0, 0, 0};
  float age = 0, life = 0;
  float width = 0.02f;
  Color colour{1, 0.9f, 0.6f, 0.9f};
  bool alive() const { return age < life; }
};

class EffectPool {
 public:
  explicit EffectPool(Engine& engine, size_t particleCapacity = 2048, size_t tracerCapacity = 64);
  static EffectPool& of(Engine& engine);

  void burst(const BurstSpec& spec, Vec3 position, Vec3 direction = {0, 1, 0});
  void tracer(Vec3 from, Vec3 to, float seconds = 0.06f, float width = 0.025f, Color colour = {1, 0.88f, 0.55f, 0.85f});

  // Ages and moves everything by the game clock's frame time (a service's per-frame step).
  void frame();
  void step(float seconds);
  void clear();

  const std::vector<EffectParticle>& particles() const { return particles_; }  // dead ones too
  const std::vector<Tracer>& tracers() const { return tracers_; }
  size_t alive() const;
  size_t capacity() const { return particles_.size(); }

 private:
  size_t takeSlot();

  Engine* engine_;
  std::vector<EffectParticle> particles_;
  std::vector<Tracer> tracers_;
  std::vector<std::uint64_t> born_;  // per slot: the serial of the burst it came from, oldest lowest
  std::uint64_t serial_ = 0;
  size_t cursor_ = 0;   // where the search for a free slot goes on
  size_t nextTracer_ = 0;
  std::minstd_rand random_{20061u};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the scene-load listener
};

}  // namespace engine
