/*
 * Keeps an on/off value and shows it through the alpha of a graphic's tint. Clicks go through
 * setIsOn, which notifies on a change; setIsOnWithoutNotify updates the graphic silently.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

TORVANE_DEFINE_TYPE(Toggle)

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.field("isOn", &Toggle::isOn, engine::FieldUse::Both).field("graphic", &Toggle::graphic).field("onValueChanged", &Toggle::onValueChanged);
  t.op("SetIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool on) {
  if (isOn == on) return;
  setIsOnWithoutNotify(on);
  onValueChanged.invoke();
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn = on;
  showGraphic();
}

void Toggle::pointerClick() {
  if (interactable && isActiveAndEnabled()) setIsOn(!isOn);
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->tint.a = isOn ? 1.0f : 0.0f;
}

void Toggle::onEnable() { showGraphic(); }

void Toggle::lateUpdate() {
  // The base goes first: applyTint rewrites the whole tint, so if both use one graphic its alpha
  // must be set afterwards.
  Selectable::lateUpdate();
  showGraphic();  // isOn is a plain field that game code may set
}

}  // namespace engine
