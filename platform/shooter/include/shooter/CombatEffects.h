#pragma once
// The looks of a fight, in the engine's pooled effects: a puff per surface where a bullet lands
// (dirt, metal sparks, wood splinters, stone chips, blood on people), smoke and a spent case at the
// muzzle, a tracer along an NPC's shot, and an explosion's fireball, smoke and debris thrown out by
// the blast.
#include "engine/Engine.h"
#include "engine/Math.h"
#include "shooter/Surface.h"

namespace shooter {

void impactEffect(engine::Engine& engine, engine::Vec3 point, engine::Vec3 normal, SurfaceKind surface);
// `right` is the side the case is thrown to (the weapon's right); no case for bows, knives, grenades.
void muzzleEffect(engine::Engine& engine, engine::Vec3 muzzle, engine::Vec3 forward, engine::Vec3 right, bool casing);
void tracerEffect(engine::Engine& engine, engine::Vec3 from, engine::Vec3 to);
void explosionEffect(engine::Engine& engine, engine::Vec3 centre, float radius);

}  // namespace shooter
