#pragma once
// Something the player knocks out by shooting it (a mounted machine gun): every shot on it counts,
// and the one that uses up its hits runs its event list, once.
#include "engine/Component.h"
#include "engine/EventList.h"
#include "shooter/Receivers.h"

namespace torvane {

class KnockOutTarget : public engine::Behaviour, public shooter::ShotTarget {
  TORVANE_COMPONENT(KnockOutTarget, engine::Behaviour)
 public:
  int hitsToKnockOut = 6;
  int hits = 0;
  engine::EventList onKnockedOut;

  void onShot() override;
  bool knockedOut() const { return hits >= hitsToKnockOut; }
  static void reflect(engine::TypeBuilder<KnockOutTarget>& t);
};

}  // namespace torvane
