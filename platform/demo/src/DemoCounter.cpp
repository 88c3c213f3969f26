/*
 * Each press raises the count and rewrites the label with it; without a label the press still
 * counts.
 */
#include "demo/DemoCounter.h"

#include "engine/Engine.h"

namespace demo {

void DemoCounter::Press() {
  ++presses;
  if (label) label->text = "Pressed <color=#ffcc00>" + std::to_string(presses) + "</color> times";
}

void DemoCounter::reflect(engine::TypeBuilder<DemoCounter>& t) {
  t.field("label", &DemoCounter::label);
  t.state("presses", &DemoCounter::presses);
  t.op("Press", &DemoCounter::Press);
}

TORVANE_DEFINE_TYPE(DemoCounter)

}  // namespace demo
