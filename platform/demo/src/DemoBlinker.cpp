/*
 * Each flip toggles the target, if there is one, and schedules the next, so a changed interval
 * takes effect after the flip already pending.
 */
#include "demo/DemoBlinker.h"

#include "engine/Engine.h"

namespace demo {

void DemoBlinker::Flip() {
  if (target) target->setActive(!target->activeSelf());
  ++flips;
  invoke(&DemoBlinker::Flip, interval);
}

void DemoBlinker::reflect(engine::TypeBuilder<DemoBlinker>& t) {
  t.field("target", &DemoBlinker::target);
  t.field("interval", &DemoBlinker::interval);
  t.state("flips", &DemoBlinker::flips);
  t.op("Flip", &DemoBlinker::Flip);
}

TORVANE_DEFINE_TYPE(DemoBlinker)

}  // namespace demo
