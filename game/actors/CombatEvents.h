#pragma once
// Scene events for what happens in a fight: `onEnemyKilled` for each hostile NPC (tagged "Enemy")
// that dies, `onPlayerDied` when the player dies. The kill streak counts on the first; the
// survival arena saves its record and ends the run on the second.
#include "engine/Component.h"
#include "engine/EventList.h"

namespace torvane {

class CombatEvents : public engine::Behaviour {
  TORVANE_COMPONENT(CombatEvents, engine::Behaviour)
 public:
  engine::EventList onEnemyKilled;
  engine::EventList onPlayerDied;

  void onEnable() override;
  static void reflect(engine::TypeBuilder<CombatEvents>& t);
};

}  // namespace torvane
