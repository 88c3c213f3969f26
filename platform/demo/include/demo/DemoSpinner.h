#pragma once
// Sandbox: turns its object every frame and pulses its size in a timed routine.
#include "engine/Component.h"

namespace demo {

class DemoSpinner : public engine::Behaviour {
  TORVANE_COMPONENT(DemoSpinner, engine::Behaviour)
 public:
  float degreesPerSecond = 90;
  float pulseSeconds = 0.5f;
  int turns = 0;   // whole turns made so far
  int pulses = 0;  // pulses the routine has made

  void onEnable() override;
  void update() override;
  static void reflect(engine::TypeBuilder<DemoSpinner>& t);

 private:
  engine::Routine pulse();
  float angle_ = 0;
};

}  // namespace demo
