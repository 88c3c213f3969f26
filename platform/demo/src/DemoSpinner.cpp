/*
 * Turns the object from an angle summed up each frame, while a routine started on enabling changes
 * its scale at intervals.
 */
#include "demo/DemoSpinner.h"

#include "engine/Engine.h"

#include <cmath>

namespace demo {

void DemoSpinner::onEnable() { startRoutine("pulse", pulse()); }

void DemoSpinner::update() {
  angle_ += degreesPerSecond * static_cast<float>(engine().deltaTime());
  // The sum is never wrapped, since whole turns are read from it: 810 degrees give 2 turns and a
  // rotation of 90.
  turns = static_cast<int>(angle_ / 360.0f);
  transform().setLocalEulerAngles({0, std::fmod(angle_, 360.0f), 0});
}

engine::Routine DemoSpinner::pulse() {
  for (;;) {
    // Even counts give normal size, odd ones 1.2.
    transform().setLocalScale(engine::Vec3(pulses % 2 ? 1.2f : 1.0f));
    ++pulses;
    co_await engine::WaitForSeconds{pulseSeconds};
  }
}

void DemoSpinner::reflect(engine::TypeBuilder<DemoSpinner>& t) {
  t.field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
  t.field("pulseSeconds", &DemoSpinner::pulseSeconds);
  t.state("turns", &DemoSpinner::turns);
  t.state("pulses", &DemoSpinner::pulses);
}

TORVANE_DEFINE_TYPE(DemoSpinner)

}  // namespace demo
