#pragma once
// Timed self-deactivation: each time its object is switched on, it switches it off again
// `disableAfterTime` seconds of game time later (`DisableIt`), so a HUD pop-up or a hit image shows
// for a while and the next time it is shown it starts anew. Every switch-on schedules its own
// call; the calls go on while the object is off.
#include "engine/Component.h"

namespace torvane {

class DisableObject : public engine::Behaviour {
  TORVANE_COMPONENT(DisableObject, engine::Behaviour)
 public:
  float disableAfterTime = 5;

  void DisableIt();

  void onEnable() override;
  static void reflect(engine::TypeBuilder<DisableObject>& t);
};

}  // namespace torvane
