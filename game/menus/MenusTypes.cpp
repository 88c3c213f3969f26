/*
 * Adds the menu components to the engine's type registry in one call; a new menu component needs
 * both its header and an add line here to be registered with the rest.
 */
#include "GameTypes.h"

#include "engine/Component.h"
#include "menus/AutoScrolling.h"
#include "menus/ControlsPage.h"
#include "menus/HrefManager.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "menus/MenuFocus.h"
#include "menus/StarsPopup.h"
#include "menus/VehicleSelection.h"
#include "menus/termandcondition.h"

namespace torvane {

void registerMenusTypes(engine::TypeRegistry& r) {
  r.add<MainMenuu>();
  r.add<LevelSelection>();
  r.add<VehicleSelection>();
  r.add<termandcondition>();
  r.add<HrefManager>();
  r.add<StarsPopup>();
  r.add<AutoScrolling>();
  r.add<ControlsPage>();
  r.add<MenuFocus>();
}

}  // namespace torvane
