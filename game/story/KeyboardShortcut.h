#pragma once
// On a button: Space or Return clicks it, as a tap or a mouse click does, while it is shown and
// can be pressed and the game is not paused. On the desktop the story's controls (skip, next, OK, the story pages) answer to
// the keyboard. A button that came up this frame waits for the next key press, so that one press
// never clicks through a button that the previous one brought up.
#include <cstdint>

#include "engine/Component.h"

namespace torvane {

class KeyboardShortcut : public engine::Behaviour {
  TORVANE_COMPONENT(KeyboardShortcut, engine::Behaviour)
 public:
  void onEnable() override;
  void update() override;

  static void reflect(engine::TypeBuilder<KeyboardShortcut>&) {}

 private:
  std::uint64_t shownSince_ = 0;  // the frame the button came up
};

}  // namespace torvane
