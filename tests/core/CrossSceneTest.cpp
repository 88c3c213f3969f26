// State that crosses scene loads: game mode, weapon selection, chosen level, the ad controller.
#include <gtest/gtest.h>

#include "ads/GoogleAdMobController.h"
#include "core/SingltonClass.h"
#include "engine/TempContent.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "menus/termandcondition.h"

using namespace torvane;

namespace {
struct CrossScene : ::testing::Test {
  void SetUp() override {
    content.templ("ShopWeapons", R"([
      {"id": "shop", "name": "Shop", "components": [{"type": "VehicleSelection",
        "fields": {"Players": ["p0", "p1", "p2", "p3", "p4"], "Prices": [0, 300, 600, 1200, 2500]}}]},
      {"id": "p0", "name": "Pistol", "parent": "shop"}, {"id": "p1", "name": "Rifle", "parent": "shop"},
      {"id": "p2", "name": "Shotgun", "parent": "shop"}, {"id": "p3", "name": "Sniper", "parent": "shop"},
      {"id": "p4", "name": "Bow", "parent": "shop"}])");
    content.scene("Mainmenu", R"([
      {"id": 1, "name": "Progress", "components": [{"type": "SingltonClass"}]},
      {"id": 2, "name": "Menu", "components": [{"type": "MainMenuu",
        "fields": {"weaponSelection": {"vehicleSelectionPrefab": {"template": "ShopWeapons"}}}}]}])");
    content.scene("VehicleSelection", R"([{"id": 1, "name": "Shop"}])");
    e = content.engine();
    ASSERT_TRUE(e->loadSceneNow("Mainmenu"));
  }
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e;
};
}  // namespace

TEST_F(CrossScene, EachNewMainMenuResetsTheModeToCampaign) {
  EXPECT_EQ(MainMenuu::gameMode, MainMenuu::GameMode::Campaign);
  MainMenuu::gameMode = MainMenuu::GameMode::Survival;
  ASSERT_TRUE(e->loadSceneNow("VehicleSelection"));
  EXPECT_EQ(MainMenuu::gameMode, MainMenuu::GameMode::Survival);
  // The menu is gone with its scene, but its weapon-selection record is still read through it.
  ASSERT_TRUE(MainMenuu::Instance);
  EXPECT_EQ(MainMenuu::Instance->weaponSelection.GetUnlockedWeaponsList(), std::vector<int>{0});
  EXPECT_EQ(MainMenuu::Instance->weaponSelection.GetPrices().size(), 5u);
  ASSERT_TRUE(e->loadSceneNow("Mainmenu"));
  EXPECT_EQ(MainMenuu::gameMode, MainMenuu::GameMode::Campaign);
}

TEST_F(CrossScene, WeaponSelectionReadsTheOwnedWeaponsAndTheShopTemplate) {
  auto& ws = MainMenuu::Instance->weaponSelection;
  EXPECT_EQ(ws.GetUnlockedWeaponsList(), std::vector<int>{0});
  EXPECT_EQ(ws.CurrentWeaponID(), 0);
  auto& data = *SingltonClass::Instance->data;
  data.carData[2]->unlocked = true;
  data.carData[4]->unlocked = true;
  data.selectedCar = 2;
  EXPECT_EQ(ws.GetUnlockedWeaponsList(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(ws.CurrentWeaponID(), 2);
  std::vector<int>& prices = ws.GetPrices();
  EXPECT_EQ(prices, (std::vector<int>{0, 300, 600, 1200, 2500}));
  EXPECT_EQ(&prices, &ws.GetPrices());  // the shop's own array, not a copy
  EXPECT_TRUE(e->log().contains("get prices", engine::LogLevel::Info));
  EXPECT_EQ(ws.GetWeaponsNames(), (std::vector<std::string>{"Pistol", "Rifle", "Shotgun", "Sniper", "Bow"}));
  EXPECT_EQ(e->findByPath("Shop"), nullptr);  // the template is not put into the scene
}

TEST_F(CrossScene, LevelSelectionAndFirstLaunch) {
  auto& ls = *e->createObject("Levels").addComponent<LevelSelection>();
  EXPECT_EQ(LevelSelection::instance.get(), &ls);
  ls.CurrentLevel = 3;
  LevelSelection::instance->CurrentLevel += 1;  // the next-level button
  EXPECT_EQ(ls.CurrentLevel, 4);
  auto* test = e->createObject("Test").addComponent<LevelSelection>();
  test->setEnabled(false);
  test->SetLevelSelectionInstance();
  EXPECT_EQ(LevelSelection::instance.get(), test);
  EXPECT_FALSE(termandcondition::FirstLaunch);
  e->destroy(test->gameObject());
  e->tick(1.0 / 60);
  EXPECT_EQ(LevelSelection::instance->CurrentLevel, 1);  // still readable once its scene is gone
}

TEST_F(CrossScene, AdRequestsDoNothingWithoutANetworkAndTheControllerStaysOne) {
  e->application().setInternetReachability(engine::NetworkReachability::NotReachable);
  auto* ads = e->createObject("Ads").addComponent<GoogleAdMobController>();
  EXPECT_FALSE(ads->isInternet);
  ads->ShowInterstitialAd();
  ads->ShowRewardedAd();
  ads->RequestInterstitial();
  EXPECT_EQ(ads->interstitialLoadsStarted + ads->rewardedLoadsStarted, 0);
  e->application().setInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  ads->RefreshInternet();
  ads->ShowInterstitialAd();  // nothing loaded: starts a load, shows nothing
  EXPECT_EQ(ads->interstitialLoadsStarted, 1);
  EXPECT_EQ(ads->interstitialsShown, 0);
  auto& copy = e->createObject("Ads copy");
  copy.addComponent<GoogleAdMobController>();
  e->tick(1.0 / 60);
  EXPECT_EQ(GoogleAdMobController::instance.get(), ads);
  EXPECT_EQ(e->findByPath("Ads copy"), nullptr);
}
