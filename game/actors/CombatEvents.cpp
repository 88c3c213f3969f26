/*
 * Passes the framework's death hooks on to the scene's event lists, connecting both handlers when
 * the component is enabled.
 */
#include "actors/CombatEvents.h"

#include "engine/Engine.h"
#include "shooter/Hooks.h"

namespace torvane {

void CombatEvents::onEnable() {
  shooter::Hooks& hooks = shooter::Hooks::of(engine());
  hooks.characterDied.connect(*this, [this](engine::GameObject& character, bool) {
    // The hook hands over the character that died, and the tag check keeps other deaths from
    // counting as kills.
    if (character.compareTag("Enemy")) onEnemyKilled.invoke();
  });
  hooks.playerDied.connect(*this, [this](shooter::FPSPlayer&) { onPlayerDied.invoke(); });
}

void CombatEvents::reflect(engine::TypeBuilder<CombatEvents>& t) {
  t.field("onEnemyKilled", &CombatEvents::onEnemyKilled);
  t.field("onPlayerDied", &CombatEvents::onPlayerDied);
}

TORVANE_DEFINE_TYPE(CombatEvents)

}  // namespace torvane
