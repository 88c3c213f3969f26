/*
 * Exposes separate reflected fields for pointer down, up, click, enter and exit, so each can be
 * set up by name.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

TORVANE_DEFINE_TYPE(EventTrigger)

void EventTrigger::reflect(TypeBuilder<EventTrigger>& t) {
  t.field("pointerDown", &EventTrigger::pointerDown)
      .field("pointerUp", &EventTrigger::pointerUp)
      .field("pointerClick", &EventTrigger::pointerClick)
      .field("pointerEnter", &EventTrigger::pointerEnter)
      .field("pointerExit", &EventTrigger::pointerExit);
}

}  // namespace engine
