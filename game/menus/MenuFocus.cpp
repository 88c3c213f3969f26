/*
 * Moves a button focus through a menu panel by keys, d-pad or stick, and clicks the focused button
 * on Submit. Several panels can be enabled at once; the one enabled last whose canvas is shown
 * holds the focus, and the others drop theirs. Each frame, update() first checks that right and
 * the pointer, then turns input into at most one step, and then handles Submit. All changes of
 * focus go through focus(), which keeps the button's scale and its pointer enter and exit calls in
 * pairs.
 */
#include "menus/MenuFocus.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace torvane {

namespace {

constexpr float kStickPush = 0.5f;  // a stick or axis past this is one step of the focus
constexpr engine::Vec3 kFocusGrowth{1.08f, 1.08f, 1};

// One counter shared by all panels, so a larger number means enabled later; a panel that is
// enabled again moves to the front.
std::uint64_t nextEnableOrder() {
  static std::uint64_t order = 0;
  return ++order;
}

// The nearest canvas, starting at the object itself and going up its parents, decides alone;
// canvases further up are not asked. Without a canvas the panel counts as not shown.
bool canvasShown(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (auto* canvas = o->getComponent<engine::Canvas>()) return canvas->isActiveAndEnabled();
  return false;
}

// The zero fallback does not affect the buttons from candidates(), which leaves out those without
// a screen rectangle.
engine::Vec2 centre(const engine::GameObject& o) {
  const auto r = engine::RectTransform::screenRectOf(o);
  return r ? r->center() : engine::Vec2{0, 0};
}

}  // namespace

void MenuFocus::onEnable() {
  enabledOrder_ = nextEnableOrder();
  enabledFrame_ = engine().frameCount();
  // Taking the present axes and pointer as the starting point keeps a stick already held from
  // counting as a step, and the pointer's old position from counting as a move.
  axes_ = {engine().input().getAxis("Horizontal"), engine().input().getAxis("Vertical")};
  pointer_ = engine().input().mousePosition();
}

void MenuFocus::onDisable() { focus(nullptr); }

// With panels of order 3 and 5 both shown, only 5 holds the focus; once 5 is disabled or its
// canvas hidden, 3 has it again.
bool MenuFocus::holdsFocus() const {
  if (!isActiveAndEnabled()) return false;
  for (MenuFocus* other : const_cast<engine::Engine&>(engine()).findObjectsOfType<MenuFocus>())
    if (other != this && other->isActiveAndEnabled() && other->enabledOrder_ > enabledOrder_ && canvasShown(other->gameObject()))
      return false;
  return canvasShown(gameObject());
}

void MenuFocus::update() {
  engine::Input& input = engine().input();
  const engine::Vec2 pointer = input.mousePosition();
  const bool pointerMoved = pointer.x != pointer_.x || pointer.y != pointer_.y;
  pointer_ = pointer;
  if (!holdsFocus() || pointerMoved) {
    focus(nullptr);
    // The axes are still tracked while the focus is away, so a stick held through that time does
    // not make a step when it returns.
    axes_ = {input.getAxis("Horizontal"), input.getAxis("Vertical")};
    return;
  }
  // A focused button that has been hidden is let go before the step, so the next direction picks a
  // starting button afresh.
  if (focused_ && !focused_->activeInHierarchy()) focus(nullptr);
  const Direction direction = pressedDirection();
  if (direction != Direction::None) move(direction);
  // The press that brought the panel up does not also click in it.
  if (focused_ && engine().frameCount() != enabledFrame_ && input.getButtonDown("Submit")) {
    engine::GameObject* target = focused_.get();
    const std::string refused = engine::UiSystem::of(engine()).click(*target);
    if (!refused.empty()) engine().log().info("MenuFocus: '" + target->name() + "' takes no key now: " + refused);
  }
}

// One step per press: a key or d-pad button going down, or an axis pushed past the step.
MenuFocus::Direction MenuFocus::pressedDirection() {
  // Call this once per frame, since it overwrites axes_. An axis going from 0.3 to 0.6 is a step,
  // from 0.6 to 0.9 is not; it must fall back to 0.5 or less first. On a diagonal push up or down
  // wins, and the sideways push is used up with it.
  const engine::Input& input = engine().input();
  const engine::Vec2 axes{input.getAxis("Horizontal"), input.getAxis("Vertical")};
  const engine::Vec2 was = axes_;
  axes_ = axes;
  auto pushed = [](float now, float before, float sign) { return now * sign > kStickPush && before * sign <= kStickPush; };
  if (input.getButtonDown("MenuUp") || pushed(axes.y, was.y, 1)) return Direction::Up;
  if (input.getButtonDown("MenuDown") || pushed(axes.y, was.y, -1)) return Direction::Down;
  if (input.getButtonDown("MenuLeft") || pushed(axes.x, was.x, -1)) return Direction::Left;
  if (input.getButtonDown("MenuRight") || pushed(axes.x, was.x, 1)) return Direction::Right;
  return Direction::None;
}

// Collected anew for each step, so buttons that were shown, locked or removed since the last one
// are taken into account.
std::vector<engine::Button*> MenuFocus::candidates() const {
  std::vector<engine::Button*> out;
  for (engine::Button* b : gameObject().getComponentsInChildren<engine::Button>())
    if (b->isActiveAndEnabled() && b->interactable && engine::RectTransform::screenRectOf(b->gameObject()))
      out.push_back(b);
  return out;
}

// To the nearest button whose centre lies that way (screen Y grows down), the sideways distance
// counting double so that the focus keeps to its row or column.
void MenuFocus::move(Direction direction) {
  const auto buttons = candidates();
  if (buttons.empty()) return;
  if (!focused_) {
    // With nothing focused, the first press only places the focus, whatever its direction: on
    // `first` if it is active, otherwise on the button with the smallest x + y, roughly the top
    // left one.
    if (first && first->activeInHierarchy()) return focus(first.get());
    engine::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : buttons) {
      const engine::Vec2 c = centre(b->gameObject());
      if (c.x + c.y < bestScore) bestScore = c.x + c.y, best = &b->gameObject();
    }
    return focus(best);
  }
  const engine::Vec2 from = centre(*focused_);
  engine::GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (engine::Button* b : buttons) {
    if (&b->gameObject() == focused_.get()) continue;
    const engine::Vec2 d = centre(b->gameObject()) - from;
    float along = 0, across = 0;
    switch (direction) {
      case Direction::Up: along = -d.y, across = d.x; break;
      case Direction::Down: along = d.y, across = d.x; break;
      case Direction::Left: along = -d.x, across = d.y; break;
      case Direction::Right: along = d.x, across = d.y; break;
      case Direction::None: return;
    }
    // Buttons behind or level with the focus are skipped. If none is left, the focus stays where
    // it is; it does not wrap around.
    if (along <= 1) continue;
    // Going down, a button 100 below and 10 aside scores 120 and beats one 40 below and 60 aside,
    // which scores 160.
    const float score = along + 2 * std::abs(across);
    if (score < bestScore) bestScore = score, best = &b->gameObject();
  }
  if (best) focus(best);
}

void MenuFocus::focus(engine::GameObject* button) {
  // Without this, focusing the same button again would send it another exit and enter.
  if (button == focused_.get()) return;
  if (engine::GameObject* was = focused_.get()) {
    was->transform().setLocalScale(focusedScale_);
    if (auto* b = was->getComponent<engine::Button>()) b->pointerExit();
  }
  focused_.reset(button);
  if (!button) return;
  // The scale is stored before it grows and put back as stored, so repeated focusing does not make
  // the button creep larger.
  focusedScale_ = button->transform().localScale();
  button->transform().setLocalScale(focusedScale_ * kFocusGrowth);
  if (auto* b = button->getComponent<engine::Button>()) b->pointerEnter();
}

// The only setting; when it is left empty, the first press falls back to the top left button.
void MenuFocus::reflect(engine::TypeBuilder<MenuFocus>& t) { t.field("first", &MenuFocus::first); }

TORVANE_DEFINE_TYPE(MenuFocus)

}  // namespace torvane
