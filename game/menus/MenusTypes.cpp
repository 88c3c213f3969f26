#include "GameTypes.h"

#include "engine/Component.h"
#include "menus/MainMenuu.h"
#include "menus/LevelSelection.h"
#include "menus/VehicleSelection.h"
#include "menus/termandcondition.h"

namespace torvane {

void registerMenusTypes(engine::TypeRegistry& r) {
  r.add<MainMenuu>();
  r.add<LevelSelection>();
  r.add<VehicleSelection>();
  r.add<termandcondition>();
}

}  // namespace torvane
