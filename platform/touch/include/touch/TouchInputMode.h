#pragma once
// Draws the on-screen controls only while touch is the input in use: the first touch shows the
// canvas this sits on, a key, a mouse button or the pointer moving hides it again. Only the
// canvas's drawing (and hits on it) changes; the controls' own state (shown, hidden, sliding)
// stays as the game drives it, so a touch in the middle of a slide shows the slide where it is.
#include "engine/Component.h"

namespace touch {

class TouchInputMode : public engine::Behaviour {
  TORVANE_COMPONENT(TouchInputMode, engine::Behaviour)
 public:
  bool touchInUse = false;  // runtime: the last input was a touch

  void update() override;
  static void reflect(engine::TypeBuilder<TouchInputMode>& t);

 private:
  bool otherInput();
  engine::Vec2 lastPointer_{0, 0};
  bool havePointer_ = false;
};

}  // namespace touch
