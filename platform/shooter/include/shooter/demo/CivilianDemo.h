#pragma once
// Range sandbox: a bystander tagged "Civilian", standing in for the game's civilians. The demo hook
// table sends civilian hits to `ApplyDamage`; below 0 health it is gone.
#include <string>

#include "engine/Engine.h"

namespace shooter {

class CivilianDemo : public engine::Behaviour {
  TORVANE_COMPONENT(CivilianDemo, engine::Behaviour)
 public:
  int health = 100;
  int hits = 0;
  std::string lastAttacker;

  static void reflect(engine::TypeBuilder<CivilianDemo>& t);

  void ApplyDamage(int damage, const std::string& attackerTag);
};

}  // namespace shooter
