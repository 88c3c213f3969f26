#pragma once
// Sandbox: counts button presses and shows the count in a text.
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace engine {

class DemoCounter : public Behaviour {
  TORVANE_COMPONENT(DemoCounter, Behaviour)
 public:
  Ref<Text> label;
  int presses = 0;

  void Press();
  static void reflect(TypeBuilder<DemoCounter>& t);
};

}  // namespace engine
