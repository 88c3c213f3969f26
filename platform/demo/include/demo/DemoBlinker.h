#pragma once
// Sandbox: switches a target object on and off with a delayed call of its own operation by name.
#include "engine/Component.h"

namespace demo {

class DemoBlinker : public engine::Behaviour {
  TORVANE_COMPONENT(DemoBlinker, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> target;
  float interval = 1;
  int flips = 0;

  void start() override { invoke(&DemoBlinker::Flip, interval); }
  void Flip();
  static void reflect(engine::TypeBuilder<DemoBlinker>& t);
};

}  // namespace demo
