#pragma once
// Scene events of a player's shot on this object (or on a part below it without a target of its
// own): a cut-out that must not be hit takes its points through ArcheryTargetBehaviour and sounds
// its buzzer, a plate rings.
#include "engine/Component.h"
#include "engine/EventList.h"
#include "shooter/Receivers.h"

namespace torvane {

class ShotEvents : public engine::Behaviour, public shooter::ShotTarget {
  TORVANE_COMPONENT(ShotEvents, engine::Behaviour)
 public:
  engine::EventList whenShot;

  void onShot() override { whenShot.invoke(); }
  static void reflect(engine::TypeBuilder<ShotEvents>& t);
};

}  // namespace torvane
