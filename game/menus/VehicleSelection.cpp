#include "menus/VehicleSelection.h"

#include "engine/Engine.h"

namespace torvane {

std::vector<std::string>& VehicleSelection::GetWeaponsNames() {
  weaponNames.assign(Players.size(), std::string());
  for (std::size_t i = 0; i < Players.size(); ++i)
    if (Players[i]) weaponNames[i] = Players[i]->name();
  return weaponNames;
}

void VehicleSelection::reflect(engine::TypeBuilder<VehicleSelection>& t) {
  t.field("Players", &VehicleSelection::Players);
  t.field("Prices", &VehicleSelection::Prices);
}

TORVANE_DEFINE_TYPE(VehicleSelection)

}  // namespace torvane
