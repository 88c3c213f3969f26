#pragma once
// The on-screen touch controls (joystick, fire, jump, use…) as one group that the game shows and
// hides. Animated, the group slides in from (or out to) `hiddenOffset` over `animationSeconds` of
// game time, easing out, and stands exactly in place (or is switched off) at the end; a new show
// or hide turns the slide round from wherever it is. Put the component on an object that stays
// switched on (the controls' canvas) and point `controls` at the group below it.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "touch/TouchButton.h"

namespace touch {

class TouchControls : public engine::Behaviour {
  TORVANE_COMPONENT(TouchControls, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> controls;  // the group; when not set, this object
  float animationSeconds = 0.25f;
  engine::Vec2 hiddenOffset{0, -200};  // canvas units from the group's place to where it hides

  void ShowTouchControls(bool animated);
  void HideTouchControls(bool animated);
  // The sprite of the button of that name in the group; false (and an error in the log) when the
  // group has no such button.
  bool SetButtonSprite(const std::string& buttonName, std::shared_ptr<const engine::Sprite> sprite);
  TouchButton* findButton(const std::string& buttonName) const;

  bool isShown() const { return showing_; }  // shown or on its way in
  bool isAnimating() const;
  double shownFraction() const { return fraction_; }  // 0 hidden, 1 in place

  // The scene's touch controls, switched on or not; none when the scene has none.
  static TouchControls* find(engine::Engine& engine);

  void awake() override;
  void update() override;
  static void reflect(engine::TypeBuilder<TouchControls>& t);

 private:
  engine::GameObject& group() const;
  void settle(bool shown);
  void place();

  double fraction_ = 1;
  bool showing_ = true;
  engine::Vec2 restPosition_{0, 0};
};

}  // namespace touch
