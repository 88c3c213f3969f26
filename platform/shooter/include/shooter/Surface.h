#pragma once
// What a thing is made of, for the puff a bullet raises from it. Objects without one are judged by
// what they are: people are flesh, explosives metal, the rest dirt.
#include "engine/Component.h"

namespace shooter {

enum class SurfaceKind { Dirt, Metal, Wood, Flesh, Stone };

class Surface : public engine::Behaviour {
  TORVANE_COMPONENT(Surface, engine::Behaviour)
 public:
  SurfaceKind kind = SurfaceKind::Dirt;

  static void reflect(engine::TypeBuilder<Surface>& t);
};

// The surface of a hit object (its own Surface, or one above it, or what it is).
SurfaceKind surfaceOf(const engine::GameObject& object);

}  // namespace shooter

TORVANE_ENUM(shooter::SurfaceKind, {shooter::SurfaceKind::Dirt, "Dirt"}, {shooter::SurfaceKind::Metal, "Metal"},
             {shooter::SurfaceKind::Wood, "Wood"}, {shooter::SurfaceKind::Flesh, "Flesh"},
             {shooter::SurfaceKind::Stone, "Stone"})
