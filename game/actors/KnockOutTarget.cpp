/*
 * Counts shots up to the knock-out and runs the event list on the shot that brings it.
 */
#include "actors/KnockOutTarget.h"

#include "engine/Engine.h"

namespace torvane {

void KnockOutTarget::onShot() {
  if (knockedOut()) return;
  ++hits;
  // Earlier knock-outs have already returned above, so this fires once per knock-out.
  if (knockedOut()) onKnockedOut.invoke();
}

void KnockOutTarget::reflect(engine::TypeBuilder<KnockOutTarget>& t) {
  t.field("hitsToKnockOut", &KnockOutTarget::hitsToKnockOut);
  t.state("hits", &KnockOutTarget::hits);
  t.field("onKnockedOut", &KnockOutTarget::onKnockedOut);
}

TORVANE_DEFINE_TYPE(KnockOutTarget)

}  // namespace torvane
