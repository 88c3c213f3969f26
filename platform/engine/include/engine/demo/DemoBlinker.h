#pragma once
// Sandbox: switches a target object on and off with a delayed call of its own operation by name.
#include "engine/Engine.h"

namespace engine {

class DemoBlinker : public Behaviour {
  TORVANE_COMPONENT(DemoBlinker, Behaviour)
 public:
  Ref<GameObject> target;
  float interval = 1;
  int flips = 0;

  void start() override { invoke("Flip", interval); }
  void Flip();
  static void reflect(TypeBuilder<DemoBlinker>& t);
};

}  // namespace engine
