#pragma once
// A swallowing volume: whatever enters its trigger volume is switched off, the player, a bullet or
// a prop alike.
#include "engine/Component.h"

namespace torvane {

class OnTrigger : public engine::Behaviour {
  TORVANE_COMPONENT(OnTrigger, engine::Behaviour)
 public:
  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<OnTrigger>& t);
};

}  // namespace torvane
