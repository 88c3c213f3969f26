#pragma once
// Range sandbox: a parked vehicle tagged "Vehicle", standing in for the game's vehicles. Blasts
// that reach it call `Damage(int)`; once its health would go below 0 it is wrecked (blackened) and
// its NPC brain, if any, leaves the NPC registry.
#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace shooter {
class NPCBrain;
}

namespace demo {

class VehicleDemo : public engine::Behaviour, public shooter::BlastTarget {
  TORVANE_COMPONENT(VehicleDemo, engine::Behaviour)
 public:
  float health = 100;
  bool wrecked = false;
  engine::Ref<shooter::NPCBrain> ai;

  static void reflect(engine::TypeBuilder<VehicleDemo>& t);

  void Damage(int damage);
  void onBlast(int damage) override { Damage(damage); }
};

}  // namespace demo
