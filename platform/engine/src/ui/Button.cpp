/*
 * Fires onClick for a pointer click, but only while interactable, active and enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

TORVANE_DEFINE_TYPE(Button)

void Button::reflect(TypeBuilder<Button>& t) { t.field("onClick", &Button::onClick); }

void Button::pointerClick() {
  if (interactable && isActiveAndEnabled()) onClick.invoke();
}

}  // namespace engine
