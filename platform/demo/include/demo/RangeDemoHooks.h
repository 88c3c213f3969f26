#pragma once
// Range sandbox: listens to the framework's signals the way the game does, and counts what it
// hears. The bullet camera slows time to `slowMotionScale` while it follows a shot and sets it back
// to 1 after.
#include "engine/Component.h"

namespace demo {

class RangeDemoHooks : public engine::Behaviour {
  TORVANE_COMPONENT(RangeDemoHooks, engine::Behaviour)
 public:
  float slowMotionScale = 0.4f;
  int fireActions = 0;
  int lastReserve = 0;
  int projectilesLaunched = 0;
  int bulletCameraShots = 0;
  int kills = 0;
  int headKills = 0;
  int civilianHits = 0;
  int playerHits = 0;
  int lastHitDirection = 0;
  int healthPickups = 0;
  int lowHealthAlarms = 0;
  int healthBarUpdates = 0;
  bool playerDead = false;

  static void reflect(engine::TypeBuilder<RangeDemoHooks>& t);

  void onEnable() override;
};

}  // namespace demo
