#pragma once
// Tells the scene when a hostile NPC opens fire on the player: the first time its brain shoots, its
// event list runs (the level shows that NPC in the attacker camera, say). Sits on the NPC's root.
#include "engine/Component.h"
#include "engine/EventList.h"

namespace torvane {

class OpenFireEvent : public engine::Behaviour {
  TORVANE_COMPONENT(OpenFireEvent, engine::Behaviour)
 public:
  engine::EventList onOpenFire;
  bool fired = false;  // the event has run

  void update() override;
  static void reflect(engine::TypeBuilder<OpenFireEvent>& t);
};

}  // namespace torvane
