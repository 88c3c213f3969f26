/*
 * Makes the arena's start point, manager and description settable by name; the class carries data
 * and no behaviour.
 */
#include "mission/SurvivalArena.h"

namespace torvane {

void SurvivalArena::reflect(engine::TypeBuilder<SurvivalArena>& t) {
  t.field("playerPosition", &SurvivalArena::playerPosition);
  t.field("survivalManager", &SurvivalArena::survivalManager);
  t.field("description", &SurvivalArena::description);
}

TORVANE_DEFINE_TYPE(SurvivalArena)

}  // namespace torvane
