#pragma once
// The loadout shop. Its object template is also where the game keeps the weapon price list and the
// weapon names (the names of its weapon display objects).
#include <string>
#include <vector>

#include "engine/Component.h"

namespace torvane {

class VehicleSelection : public engine::Behaviour {
  TORVANE_COMPONENT(VehicleSelection, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> Players;  // display object of each weapon
  std::vector<int> Prices;                               // price of each weapon in money
  std::vector<std::string> weaponNames;                  // filled by GetWeaponsNames()

  std::vector<int>& GetPrices() { return Prices; }
  std::vector<std::string>& GetWeaponsNames();
  static void reflect(engine::TypeBuilder<VehicleSelection>& t);
};

}  // namespace torvane
