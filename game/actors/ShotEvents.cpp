/*
 * Registers the event list that each shot runs as a scene field.
 */
#include "actors/ShotEvents.h"

#include "engine/Engine.h"

namespace torvane {

void ShotEvents::reflect(engine::TypeBuilder<ShotEvents>& t) { t.field("whenShot", &ShotEvents::whenShot); }

TORVANE_DEFINE_TYPE(ShotEvents)

}  // namespace torvane
