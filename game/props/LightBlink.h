#pragma once
// A blinking beacon: switches `light` on and off every 0.5 s of game time (a full cycle takes a
// second). `next` is the game time of the next flip; starting at 0 the first flip comes on the
// first frame after the clock passes 0. Without a light it does nothing, and it stands still while
// the game is paused.
#include "engine/Component.h"

namespace torvane {

class LightBlink : public engine::Behaviour {
  TORVANE_COMPONENT(LightBlink, engine::Behaviour)
 public:
  static constexpr double kFlipSeconds = 0.5;

  engine::Ref<engine::GameObject> light;
  float next = 0;

  void update() override;
  static void reflect(engine::TypeBuilder<LightBlink>& t);
};

}  // namespace torvane
