#include "menus/LevelSelection.h"

#include "core/Session.h"
#include "engine/Engine.h"

namespace torvane {

LevelSelection::CrossScene& LevelSelection::instance() {
  auto& latest = Session::current().levelSelection;
  if (!latest) throw engine::NullReference("no level selection has been made in this run");
  return *latest;
}

bool LevelSelection::hasInstance() { return Session::current().levelSelection.has_value(); }

void LevelSelection::SetLevelSelectionInstance() {
  Session::of(engine()).levelSelection = CrossScene{engine::Ref<LevelSelection>(this), 1, totalLevels};
}

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
  t.field("totalLevels", &LevelSelection::totalLevels);
  t.op("SetLevelSelectionInstance", &LevelSelection::SetLevelSelectionInstance);
}

TORVANE_DEFINE_TYPE(LevelSelection)

}  // namespace torvane
