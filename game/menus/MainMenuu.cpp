#include "menus/MainMenuu.h"

#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace torvane {

MainMenuu::CrossScene& MainMenuu::Instance() {
  auto& latest = Session::current().mainMenu;
  if (!latest) throw engine::NullReference("no main menu has been created in this run");
  return *latest;
}

bool MainMenuu::hasInstance() { return Session::current().mainMenu.has_value(); }

MainMenuu::GameMode& MainMenuu::gameMode() { return Session::current().gameMode; }

int MainMenuu::WeaponSelection::CurrentWeaponID() const { return SingltonClass::Instance()->data->selectedCar; }

std::vector<int> MainMenuu::WeaponSelection::GetUnlockedWeaponsList() const {
  std::vector<int> owned;
  const auto& cars = SingltonClass::Instance()->data->carData;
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
  r.state("unlockWeaponID", &WeaponSelection::unlockWeaponID);
}

void MainMenuu::awake() { SetMainMenuInstance(); }

void MainMenuu::SetMainMenuInstance() {
  Session& session = Session::of(engine());
  session.mainMenu = CrossScene{engine::Ref<MainMenuu>(this), weaponSelection};
  session.gameMode = GameMode::Campaign;
}

void MainMenuu::RewardedMoney() {
  GameData& data = *SingltonClass::Instance()->data;
  data.balance += 250;
  SaveLoadManager::SaveData(data);
  balance->setText(std::to_string(data.balance));
}

void MainMenuu::reflect(engine::TypeBuilder<MainMenuu>& t) {
  t.field("weaponSelection", &MainMenuu::weaponSelection).field("balance", &MainMenuu::balance);
  t.op("SetMainMenuInstance", &MainMenuu::SetMainMenuInstance);
  t.op("RewardedMoney", &MainMenuu::RewardedMoney);
}

TORVANE_DEFINE_TYPE(MainMenuu)

}  // namespace torvane
