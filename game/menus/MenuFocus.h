#pragma once
// A focus for playing the menus without a pointer: on a panel, the arrow keys, the d-pad and the
// left stick ("MenuUp"… and the movement axes) move a focus between the panel's buttons, to the
// nearest one in that direction, and "Submit" (Return, the gamepad's south button) clicks the
// focused button as a click on it would. The focused button is drawn a little larger and tinted as
// under the pointer. Of the panels shown, the one that came up last holds the focus, so a dialog
// over a menu takes it and gives it back when it goes. Moving the pointer drops the focus; the
// first direction pressed focuses the panel's `first` button (or the top-left one).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
}

namespace torvane {

class MenuFocus : public engine::Behaviour {
  TORVANE_COMPONENT(MenuFocus, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> first;  // focused by the first direction; optional

  engine::GameObject* focused() const { return focused_.get(); }
  // Whether this panel's focus is the one keys go to now.
  bool holdsFocus() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void reflect(engine::TypeBuilder<MenuFocus>& t);

 private:
  enum class Direction { None, Up, Down, Left, Right };
  Direction pressedDirection();
  std::vector<engine::Button*> candidates() const;
  void move(Direction direction);
  void focus(engine::GameObject* button);

  engine::Ref<engine::GameObject> focused_;
  engine::Vec3 focusedScale_{1, 1, 1};
  std::uint64_t enabledOrder_ = 0;
  engine::Vec2 axes_{0, 0};
  engine::Vec2 pointer_{0, 0};
  std::uint64_t enabledFrame_ = 0;
};

}  // namespace torvane
