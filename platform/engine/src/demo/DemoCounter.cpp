/*
 * Counts presses and, if a label is set, writes the new count into it as coloured text; the fields
 * and Press are reflected by name.
 */
#include "engine/demo/DemoCounter.h"

namespace engine {

void DemoCounter::Press() {
  ++presses;
  if (label) label->text = "Pressed <color=#ffcc00>" + std::to_string(presses) + "</color> times";
}

void DemoCounter::reflect(TypeBuilder<DemoCounter>& t) {
  t.field("label", &DemoCounter::label);
  t.field("presses", &DemoCounter::presses);
  t.op("Press", &DemoCounter::Press);
}

TORVANE_DEFINE_TYPE(DemoCounter)

}  // namespace engine
