/*
 * Blows up when its fuse runs out or when Detonate() is called sooner. arm() schedules the
 * detonation, from start() if armOnStart is set or from other code, and arming again does not
 * restart the fuse.
 */
#include "shooter/Grenade.h"

#include "engine/Engine.h"

namespace shooter {

void Grenade::reflect(engine::TypeBuilder<Grenade>& t) {
  t.field("fuseSeconds", &Grenade::fuseSeconds);
  t.field("blast", &Grenade::blast);
  t.field("effect", &Grenade::effect);
  t.field("effectSeconds", &Grenade::effectSeconds);
  t.field("explosionSound", &Grenade::explosionSound);
  t.field("armOnStart", &Grenade::armOnStart);
  t.state("armed", &Grenade::armed);
  t.state("exploded", &Grenade::exploded);
  t.op("Detonate", &Grenade::Detonate);
}

void Grenade::start() {
  if (armOnStart && !armed) arm();
}

void Grenade::arm() {
  if (armed) return;
  armed = true;
  invoke(&Grenade::Detonate, fuseSeconds);
}

void Grenade::Detonate() {
  if (exploded) return;
  // Set before the blast, so that a call that comes back to this grenade from it does nothing.
  exploded = true;
  // Removes the fuse when the detonation came early.
  cancelInvoke();
  detonate(engine(), transform().position(), blast, BlastLooks{effect, effectSeconds, explosionSound}, &gameObject());
  engine().destroy(gameObject());
}

TORVANE_DEFINE_TYPE(Grenade)

}  // namespace shooter
