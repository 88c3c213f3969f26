/*
 * Slides a group of controls between its resting place and its hidden place. Show and hide set
 * only the goal in showing_, while fraction_ holds how far the slide has come; update moves it
 * toward the goal, place turns it into a position, and settle ends the slide exactly.
 */
#include "touch/TouchControls.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace touch {

namespace {
constexpr double kDone = 1e-9;  // a slide this close to its end has ended
}

engine::GameObject& TouchControls::group() const {
  if (engine::GameObject* set = controls.get()) return *set;
  return gameObject();
}

void TouchControls::awake() {
  // Read before place() moves the group, since later positions are all offsets from this one.
  if (auto* rect = group().getComponent<engine::RectTransform>()) restPosition_ = rect->anchoredPosition;
  showing_ = group().activeSelf();
  fraction_ = showing_ ? 1 : 0;
  place();
}

// The exact comparison works because settle stores exactly 0 or 1.
bool TouchControls::isAnimating() const { return fraction_ != (showing_ ? 1.0 : 0.0); }

void TouchControls::ShowTouchControls(bool animated) {
  showing_ = true;
  if (!animated) return settle(true);
  group().setActive(true);
  // Sets the position at once, so the group appears where the slide stands and not a frame late.
  place();
}

void TouchControls::HideTouchControls(bool animated) {
  showing_ = false;
  // An animated hide of an active group needs nothing more here, as update sees the new goal and
  // slides it out.
  if (!animated || !group().activeSelf()) return settle(false);
}

void TouchControls::settle(bool shown) {
  fraction_ = shown ? 1 : 0;
  place();
  group().setActive(shown);
}

void TouchControls::update() {
  if (!isAnimating()) return;
  // At 0.25 seconds, a frame of 0.05 moves the fraction by 0.2. A duration of zero or less
  // finishes in one update.
  const double step = animationSeconds > 0 ? engine().deltaTime() / animationSeconds : 1.0;
  const double goal = showing_ ? 1.0 : 0.0;
  fraction_ = showing_ ? std::min(goal, fraction_ + step) : std::max(goal, fraction_ - step);
  if (std::abs(goal - fraction_) <= kDone) return settle(showing_);
  place();
}

void TouchControls::place() {
  auto* rect = group().getComponent<engine::RectTransform>();
  if (!rect) return;
  // Halfway through, 1 - 0.5 * 0.5 gives 0.75, so a quarter of hiddenOffset remains: 50 of 200
  // units.
  const auto eased = static_cast<float>(1 - (1 - fraction_) * (1 - fraction_));  // out-quad
  rect->anchoredPosition = restPosition_ + hiddenOffset * (1 - eased);
}

TouchButton* TouchControls::findButton(const std::string& buttonName) const {
  // Passing true also searches switched-off buttons, so sprites can be changed while the group is
  // hidden. The first match wins if names repeat.
  for (TouchButton* button : group().getComponentsInChildren<TouchButton>(true))
    if (button->buttonName == buttonName) return button;
  return nullptr;
}

bool TouchControls::SetButtonSprite(const std::string& buttonName, std::shared_ptr<const engine::Sprite> sprite) {
  TouchButton* button = findButton(buttonName);
  if (!button) {
    engine().log().error("the touch controls have no button named '" + buttonName + "'");
    return false;
  }
  button->SetSprite(std::move(sprite));
  return true;
}

TouchControls* TouchControls::find(engine::Engine& engine) { return engine.findObjectOfType<TouchControls>(true); }

void TouchControls::reflect(engine::TypeBuilder<TouchControls>& t) {
  t.field("controls", &TouchControls::controls);
  t.field("animationSeconds", &TouchControls::animationSeconds);
  t.field("hiddenOffset", &TouchControls::hiddenOffset);
  t.op("ShowTouchControls", &TouchControls::ShowTouchControls);
  t.op("HideTouchControls", &TouchControls::HideTouchControls);
}

TORVANE_DEFINE_TYPE(TouchControls)

}  // namespace touch
