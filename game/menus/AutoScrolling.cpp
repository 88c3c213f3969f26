#include "menus/AutoScrolling.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/LevelSelection.h"
#include "mission/SceneChain.h"

namespace torvane {

namespace {

constexpr engine::Vec2 kParentCentre{0.5f, 0.5f};

engine::RectTransform& panelRect(engine::GameObject& scroll) {
  if (auto* rect = scroll.getComponent<engine::RectTransform>()) return *rect;
  throw engine::NullReference("'" + scroll.name() + "' has no RectTransform to scroll");
}

// The panel is measured from the middle of its parent, its size its full width and height.
void anchorAtParentCentre(engine::RectTransform& panel) { panel.anchorMin = panel.anchorMax = kParentCentre; }

// Halves go to the even integer.
float roundedEven(float v) { return std::nearbyint(v); }

}  // namespace

// The button of the highest unlocked level. Once every level is won the count runs one past the
// buttons; the last button stands for it.
engine::Button* AutoScrolling::defaultTarget() const {
  const auto& levels = LevelSelection::instance().controller->levels;
  if (levels.empty()) return nullptr;
  const int last = static_cast<int>(levels.size()) - 1;
  const int index = std::clamp(progress().levelsUnlocked - 1, 0, last);
  return levels[static_cast<std::size_t>(index)].get();
}

void AutoScrolling::start() {
  if (!targetButton) targetButton.reset(defaultTarget());
  if (smoothScroll) startRoutine("AutoSmoothScroll", AutoSmoothScroll(targetButton, scrollPanel));
  else AutoScroll(targetButton.get(), scrollPanel.get());
}

float AutoScrolling::targetOffset(const engine::Button& button, engine::RectTransform& panel) const {
  const auto size = panel.rect();
  const engine::Vec2 wh = size ? engine::Vec2{size->width, size->height} : panel.sizeDelta;
  const auto* buttonRect = button.getComponent<engine::RectTransform>();
  if (!buttonRect) throw engine::NullReference("the target button has no RectTransform");
  const engine::Vec2 b = buttonRect->anchoredPosition;
  if (scrollDirection == ScrollDirection::horizontal) return wh.x * 0.5f - b.x;
  return -(wh.y * 0.5f + b.y);
}

void AutoScrolling::AutoScroll(engine::Button* TargetButton, engine::GameObject* Scroll) {
  if (!TargetButton || !Scroll) throw engine::NullReference("AutoScroll needs a button and a panel");
  engine::RectTransform& panel = panelRect(*Scroll);
  anchorAtParentCentre(panel);
  const float target = targetOffset(*TargetButton, panel);
  float& coordinate =
      scrollDirection == ScrollDirection::horizontal ? panel.anchoredPosition.x : panel.anchoredPosition.y;
  coordinate = target;
}

// The panel slides from where it is towards the target, each frame by a blend factor that grows
// with the game time since the start (0.5 a second), so it eases in and arrives after 2 s.
engine::Routine AutoScrolling::AutoSmoothScroll(engine::Ref<engine::Button> TargetButton,
                                                engine::Ref<engine::GameObject> Scroll) {
  const double t0 = engine().time();
  anchorAtParentCentre(panelRect(*Scroll));
  const float target = targetOffset(*TargetButton, panelRect(*Scroll));
  const bool horizontal = scrollDirection == ScrollDirection::horizontal;
  for (;;) {
    if (!Scroll) co_return;  // the panel went before the slide ended
    engine::Vec2& at = panelRect(*Scroll).anchoredPosition;
    float& coordinate = horizontal ? at.x : at.y;
    if (roundedEven(coordinate) == roundedEven(target)) co_return;
    const auto factor = static_cast<float>(std::clamp((engine().time() - t0) / kSlideSeconds, 0.0, 1.0));
    coordinate = std::lerp(coordinate, target, factor);
    co_await engine::NextFrame{};
  }
}

void AutoScrolling::reflect(engine::TypeBuilder<AutoScrolling>& t) {
  t.field("scrollDirection", &AutoScrolling::scrollDirection)
      .field("smoothScroll", &AutoScrolling::smoothScroll)
      .field("targetButton", &AutoScrolling::targetButton, engine::FieldUse::Both)
      .field("scrollPanel", &AutoScrolling::scrollPanel);
}

TORVANE_DEFINE_TYPE(AutoScrolling)

}  // namespace torvane
