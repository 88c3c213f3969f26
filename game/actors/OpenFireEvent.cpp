/*
 * Polls the brain's shot count each frame and runs the list once it leaves zero.
 */
#include "actors/OpenFireEvent.h"

#include "engine/Engine.h"
#include "shooter/NPCBrain.h"

namespace torvane {

void OpenFireEvent::update() {
  if (fired) return;
  const auto* brain = getComponent<shooter::NPCBrain>();
  if (!brain || brain->shotsFired == 0) return;
  // Without this latch the list would run again on later frames.
  fired = true;
  onOpenFire.invoke();
}

void OpenFireEvent::reflect(engine::TypeBuilder<OpenFireEvent>& t) {
  t.field("onOpenFire", &OpenFireEvent::onOpenFire);
  t.state("fired", &OpenFireEvent::fired);
}

TORVANE_DEFINE_TYPE(OpenFireEvent)

}  // namespace torvane
