#include "touch/TouchInputMode.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace touch {

void TouchInputMode::update() {
  const engine::Input& input = engine().input();
  // A finger that rests does not count: the mouse may take over while it lies on the glass.
  const auto& touches = input.touches();
  const bool touched = std::any_of(touches.begin(), touches.end(),
                                   [](const engine::Touch& t) { return t.phase != engine::TouchPhase::Stationary; });
  if (touched) touchInUse = true;
  else if (otherInput()) touchInUse = false;
  if (auto* canvas = getComponent<engine::Canvas>()) canvas->setEnabled(touchInUse);
}

// A key or mouse button pressed, or the pointer moved (touches never move the pointer).
bool TouchInputMode::otherInput() {
  const engine::Input& input = engine().input();
  const engine::Vec2 pointer = input.mousePosition();
  const bool moved = havePointer_ && (pointer.x != lastPointer_.x || pointer.y != lastPointer_.y);
  lastPointer_ = pointer;
  havePointer_ = true;
  if (moved || input.getAxis("Mouse X") != 0 || input.getAxis("Mouse Y") != 0) return true;
  for (int k = static_cast<int>(engine::Key::A); k < static_cast<int>(engine::Key::Count); ++k)
    if (input.getKeyDown(static_cast<engine::Key>(k))) return true;
  return false;
}

void TouchInputMode::reflect(engine::TypeBuilder<TouchInputMode>& t) { t.state("touchInUse", &TouchInputMode::touchInUse); }

TORVANE_DEFINE_TYPE(TouchInputMode)

}  // namespace touch
