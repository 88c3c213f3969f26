/*
 * Flips a light object's active state once the game clock has passed a stored time.
 */
#include "props/LightBlink.h"

#include "engine/Engine.h"

namespace torvane {

void LightBlink::update() {
  const double now = engine().time();
  if (now <= next || !light) return;
  light->setActive(!light->activeSelf());
  // Counted from now, so a late frame brings one flip and no catching up.
  next = static_cast<float>(now + kFlipSeconds);
}

void LightBlink::reflect(engine::TypeBuilder<LightBlink>& t) {
  t.field("light", &LightBlink::light).field("next", &LightBlink::next, engine::FieldUse::Both);
}

TORVANE_DEFINE_TYPE(LightBlink)

}  // namespace torvane
