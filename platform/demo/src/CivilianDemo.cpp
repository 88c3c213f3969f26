/*
 * Counts hits, remembers the last attacker and takes damage off health until the object is
 * destroyed.
 */
#include "demo/CivilianDemo.h"

#include "engine/Engine.h"

namespace demo {

void CivilianDemo::reflect(engine::TypeBuilder<CivilianDemo>& t) {
  t.field("health", &CivilianDemo::health, engine::FieldUse::Both);
  t.state("hits", &CivilianDemo::hits);
  t.state("lastAttacker", &CivilianDemo::lastAttacker);
}

void CivilianDemo::ApplyDamage(int damage, const std::string& attackerTag) {
  ++hits;
  lastAttacker = attackerTag;
  health -= damage;
  // Exactly 0 survives: 100 damage on 100 health leaves it standing, one more point removes it.
  if (health < 0) {
    engine().log().info("civilian '" + name() + "' killed by " + attackerTag);
    engine().destroy(gameObject());
  }
}

TORVANE_DEFINE_TYPE(CivilianDemo)

}  // namespace demo
