#pragma once
// Clean-up: its object goes `destroyAfterTime` seconds of game time after its first frame (a spent
// effect, a shell case, debris).
#include "engine/Component.h"

namespace torvane {

class DestroyObject : public engine::Behaviour {
  TORVANE_COMPONENT(DestroyObject, engine::Behaviour)
 public:
  float destroyAfterTime = 4;

  void start() override;
  static void reflect(engine::TypeBuilder<DestroyObject>& t);
};

}  // namespace torvane
