/*
 * Tips a target over when it is damaged and stands it up again after resetSeconds.
 */
#include "demo/RangeTargetDemo.h"

#include "engine/Engine.h"

namespace demo {

void RangeTargetDemo::reflect(engine::TypeBuilder<RangeTargetDemo>& t) {
  t.field("resetSeconds", &RangeTargetDemo::resetSeconds);
  t.state("hits", &RangeTargetDemo::hits);
  t.state("down", &RangeTargetDemo::down);
  t.op("Damage", &RangeTargetDemo::Damage);
  t.op("Raise", &RangeTargetDemo::Raise);
}

void RangeTargetDemo::Damage() {
  ++hits;
  // Hits on a fallen target count but schedule no second Raise, so the delay runs from the hit
  // that felled it.
  if (down) return;
  down = true;
  transform().setLocalEulerAngles({80, transform().localEulerAngles().y, 0});
  invoke(&RangeTargetDemo::Raise, resetSeconds);
}

void RangeTargetDemo::Raise() {
  down = false;
  transform().setLocalEulerAngles({0, transform().localEulerAngles().y, 0});
}

TORVANE_DEFINE_TYPE(RangeTargetDemo)

}  // namespace demo
