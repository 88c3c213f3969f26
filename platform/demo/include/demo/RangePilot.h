#pragma once
// Range sandbox: plays the range by itself for a headless run or a first look. It walks the player
// over the health pack, shoots the targets with the pistol and the shotgun, sets off the barrels
// with a rifle burst, takes a sniper shot that the bullet camera follows, looses an arrow in the wind,
// throws a grenade, and then turns to the nearest NPC with auto-fire on. Keys and the mouse still
// work; switch the component off to play alone. The bow gets a wind holder of `windForce` for its
// arrow if it has none.
#include <vector>

#include "engine/Component.h"

namespace shooter {
class FPSPlayer;
class LookController;
class PlayerMovement;
class PlayerWeapons;
}  // namespace shooter

namespace demo {

using shooter::FPSPlayer;
using shooter::LookController;
using shooter::PlayerMovement;
using shooter::PlayerWeapons;

class RangePilot : public engine::Behaviour {
  TORVANE_COMPONENT(RangePilot, engine::Behaviour)
 public:
  engine::Ref<FPSPlayer> player;
  engine::Ref<LookController> look;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<engine::GameObject> barrel;
  engine::Ref<engine::GameObject> sniperTarget;
  engine::Ref<engine::GameObject> bowTarget;
  engine::Ref<engine::GameObject> grenadeTarget;
  engine::Vec3 wind{1, 0, 0};
  float windForce = 1.5f;
  float walkSeconds = 0.6f;
  int step = 0;  // how far the script has got

  static void reflect(engine::TypeBuilder<RangePilot>& t);

  void start() override;

 private:
  engine::Routine script();
  engine::Routine select(int slot);
  engine::Routine shootAt(engine::Ref<engine::GameObject> target, float height, int shots, float pause);
  engine::Routine defend();
  PlayerWeapons* weapons() const;
  PlayerMovement* movement() const;
};

}  // namespace demo
