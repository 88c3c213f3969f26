#pragma once
// Range sandbox: a bystander tagged "Civilian", standing in for the game's civilians. Shots and
// blasts that reach it go to `ApplyDamage`; below 0 health it is gone.
#include <string>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace demo {

class CivilianDemo : public engine::Behaviour, public shooter::CivilianTarget {
  TORVANE_COMPONENT(CivilianDemo, engine::Behaviour)
 public:
  int health = 100;
  int hits = 0;
  std::string lastAttacker;

  static void reflect(engine::TypeBuilder<CivilianDemo>& t);

  void ApplyDamage(int damage, const std::string& attackerTag);
  void onCivilianHit(int damage, const std::string& attackerTag) override { ApplyDamage(damage, attackerTag); }
};

}  // namespace demo
