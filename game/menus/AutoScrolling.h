#pragma once
// Brings a chosen button of a scrollable list into view when the scene opens, at once or with a
// short eased slide: the content panel is moved so that the button stands at the middle of the
// panel's parent (the visible area). Without a target button set in the scene it takes the level
// selection's button of the highest unlocked level.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace torvane {

class AutoScrolling : public engine::Behaviour {
  TORVANE_COMPONENT(AutoScrolling, engine::Behaviour)
 public:
  enum class ScrollDirection : std::int32_t { vertical = 0, horizontal = 1 };

  static constexpr double kSlideSeconds = 2;  // the slide's blend factor grows by 0.5 a second

  ScrollDirection scrollDirection = ScrollDirection::vertical;
  bool smoothScroll = false;
  engine::Ref<engine::Button> targetButton;
  engine::Ref<engine::GameObject> scrollPanel;

  void start() override;
  void AutoScroll(engine::Button* TargetButton, engine::GameObject* Scroll);
  engine::Routine AutoSmoothScroll(engine::Ref<engine::Button> TargetButton, engine::Ref<engine::GameObject> Scroll);
  // Where the panel's coordinate on the scroll axis must stand for the button to be in the middle.
  float targetOffset(const engine::Button& button, engine::RectTransform& panel) const;
  static void reflect(engine::TypeBuilder<AutoScrolling>& t);

 private:
  engine::Button* defaultTarget() const;
};

}  // namespace torvane

TORVANE_ENUM(torvane::AutoScrolling::ScrollDirection, {torvane::AutoScrolling::ScrollDirection::vertical, "vertical"},
             {torvane::AutoScrolling::ScrollDirection::horizontal, "horizontal"})
