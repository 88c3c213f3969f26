/*
 * Tracks the pointer over an interface element and tints a graphic to match. The pointer methods
 * set hovered_ and pressed_, state() ranks them with interactable, transitionColor picks the
 * colour and applyTint writes it to the graphic. Derived elements such as Toggle and InputField
 * call lateUpdate here before their own work.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

TORVANE_DEFINE_TYPE(Selectable)

void Selectable::reflect(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable)
      .field("colors", &Selectable::colors)
      .field("targetGraphic", &Selectable::targetGraphic);
  t.op("SetInteractable", &Selectable::setInteractable);
}

SelectionState Selectable::state() const {
  // The order is the ranking: disabled hides a press, and a press hides hovering.
  if (!interactable) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::transitionColor() const {
  Color c;
  switch (state()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

void Selectable::applyTint() {
  if (Graphic* g = tintedGraphic()) g->tint = transitionColor();
}

void Selectable::pointerEnter() {
  hovered_ = true;
  applyTint();
}

void Selectable::pointerExit() {
  hovered_ = false;
  applyTint();
}

void Selectable::pointerDown() {
  // A press on an element that isn't interactable doesn't count, even if it becomes interactable
  // while held.
  pressed_ = interactable;
  applyTint();
}

void Selectable::pointerUp() {
  pressed_ = false;
  applyTint();
}

// `interactable` is a plain field that game code sets; the tint follows it each frame.
void Selectable::lateUpdate() { applyTint(); }

void Selectable::onDisable() {
  // Exit and Up aren't delivered to a disabled element, so stale flags would otherwise last until
  // it is enabled again.
  hovered_ = pressed_ = false;
  applyTint();
}

}  // namespace engine
