#include "menus/LevelSelection.h"

namespace torvane {

engine::Retained<LevelSelection> LevelSelection::instance;

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
  t.field("CurrentLevel", &LevelSelection::CurrentLevel);
  t.field("totalLevels", &LevelSelection::totalLevels);
  t.op("SetLevelSelectionInstance", &LevelSelection::SetLevelSelectionInstance);
}

TORVANE_DEFINE_TYPE(LevelSelection)

}  // namespace torvane
