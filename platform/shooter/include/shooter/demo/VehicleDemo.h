#pragma once
// Range sandbox: a parked vehicle tagged "Vehicle", standing in for the game's vehicles. Blasts call
// `Damage(int)` through the framework's default hook; once its health would go below 0 it is
// wrecked (blackened) and its NPC brain, if any, leaves the NPC registry.
#include "engine/Engine.h"

namespace shooter {

class NPCBrain;

class VehicleDemo : public engine::Behaviour {
  TORVANE_COMPONENT(VehicleDemo, engine::Behaviour)
 public:
  float health = 100;
  bool wrecked = false;
  engine::Ref<NPCBrain> ai;

  static void reflect(engine::TypeBuilder<VehicleDemo>& t);

  void Damage(int damage);
};

}  // namespace shooter
