#include "menus/MainMenuu.h"

#include "core/SingltonClass.h"

namespace torvane {

engine::Retained<MainMenuu> MainMenuu::Instance;
MainMenuu::GameMode MainMenuu::gameMode = MainMenuu::GameMode::Campaign;

int MainMenuu::WeaponSelection::CurrentWeaponID() const { return SingltonClass::Instance->data->selectedCar; }

std::vector<int> MainMenuu::WeaponSelection::GetUnlockedWeaponsList() const {
  std::vector<int> owned;
  const auto& cars = SingltonClass::Instance->data->carData;
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i] && cars[i]->unlocked) owned.push_back(static_cast<int>(i));
  return owned;
}

std::vector<int>& MainMenuu::WeaponSelection::GetPrices() {
  engine::Debug::log("get prices");
  return vehicleSelectionPrefab->GetPrices();
}

std::vector<std::string>& MainMenuu::WeaponSelection::GetWeaponsNames() { return vehicleSelectionPrefab->GetWeaponsNames(); }

void MainMenuu::WeaponSelection::reflect(engine::RecordBuilder<WeaponSelection>& r) {
  r.field("vehicleSelectionPrefab", &WeaponSelection::vehicleSelectionPrefab);
  r.field("unlockWeaponID", &WeaponSelection::unlockWeaponID);
}

void MainMenuu::awake() { SetMainMenuInstance(); }

void MainMenuu::SetMainMenuInstance() {
  Instance = engine::retain(this);
  gameMode = GameMode::Campaign;
}

void MainMenuu::reflect(engine::TypeBuilder<MainMenuu>& t) {
  t.field("weaponSelection", &MainMenuu::weaponSelection);
  t.op("SetMainMenuInstance", &MainMenuu::SetMainMenuInstance);
}

TORVANE_DEFINE_TYPE(MainMenuu)

}  // namespace torvane
