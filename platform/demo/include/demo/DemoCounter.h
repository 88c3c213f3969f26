#pragma once
// Sandbox: counts button presses and shows the count in a text.
#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace demo {

class DemoCounter : public engine::Behaviour {
  TORVANE_COMPONENT(DemoCounter, engine::Behaviour)
 public:
  engine::Ref<engine::Text> label;
  int presses = 0;

  void Press();
  static void reflect(engine::TypeBuilder<DemoCounter>& t);
};

}  // namespace demo
