// State that crosses scene loads: game mode, weapon selection, chosen level, the ad controller.
#include <gtest/gtest.h>

#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "core/SingltonClass.h"
#include "engine/TempContent.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "menus/termandcondition.h"
#include "mission/GameOver.h"

using namespace torvane;

namespace {
// Each test starts in Mainmenu with a progress holder and a menu alive, and can move to
// VehicleSelection, a scene that has neither. If the scene does not load, the ASSERT in SetUp
// keeps the test body from running.
struct CrossScene : ::testing::Test {
  void SetUp() override {
    // Players holds object ids from the same template and Prices runs parallel to it, so an index
    // means the same weapon in both: index 2 is p2, the Shotgun, at 600.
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
  // Declared after `content`, so the engine is destroyed before the folder it reads from.
  std::unique_ptr<engine::Engine> e;
};
}  // namespace

TEST_F(CrossScene, EachNewMainMenuResetsTheModeToCampaign) {
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Campaign);
  // gameMode() returns a reference, so this assignment changes the value that outlives the menu
  // object. Survival is chosen because it differs from the mode a new menu sets.
  MainMenuu::gameMode() = MainMenuu::GameMode::Survival;
  ASSERT_TRUE(e->loadSceneNow("VehicleSelection"));
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Survival);
  // The menu is gone with its scene, but its weapon-selection record is still read through it.
  EXPECT_FALSE(MainMenuu::Instance().controller);
  EXPECT_EQ(MainMenuu::Instance().weaponSelection.GetUnlockedWeaponsList(), std::vector<int>{0});
  EXPECT_EQ(MainMenuu::Instance().weaponSelection.GetPrices().size(), 5u);
  // Loading the menu scene again creates a new menu, and that, not the end of the old one, puts
  // the mode back.
  ASSERT_TRUE(e->loadSceneNow("Mainmenu"));
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Campaign);
}

TEST_F(CrossScene, WeaponSelectionReadsTheOwnedWeaponsAndTheShopTemplate) {
  auto& ws = MainMenuu::Instance().weaponSelection;
  EXPECT_EQ(ws.GetUnlockedWeaponsList(), std::vector<int>{0});
  EXPECT_EQ(ws.CurrentWeaponID(), 0);
  // The progress record and the shop template meet here by index: carData[2] and Prices[2] belong
  // to the same weapon.
  auto& data = *SingltonClass::Instance()->data;
  // Weapons 1 and 3 stay locked, so the expected list 0, 2, 4 shows that the result holds weapon
  // indexes and not just a count.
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

TEST_F(CrossScene, TheChosenLevelOutlivesItsSceneUntilTheNextSelection) {
  // These scenes are written after the engine was created, and it finds them all the same when
  // they are loaded by name.
  content.scene("LevelSelection", R"([{"id": 1, "name": "Levels", "components": [
    {"type": "LevelSelection", "fields": {"totalLevels": 20}}]}])");
  content.scene("GameOver", R"([{"id": 1, "name": "Result"}])");
  // No level selection has run yet, so there is no record. Code that can run this early has to ask
  // hasInstance first.
  EXPECT_FALSE(LevelSelection::hasInstance());
  ASSERT_TRUE(e->loadSceneNow("LevelSelection"));
  auto* controller = e->findByPath("Levels")->getComponent<LevelSelection>();
  EXPECT_EQ(LevelSelection::instance().controller.get(), controller);
  // The level is set on the shared record and not on the component, which is why it can be read
  // after the scene is gone.
  LevelSelection::instance().CurrentLevel = 3;

  ASSERT_TRUE(e->loadSceneNow("GameOver"));
  EXPECT_FALSE(LevelSelection::instance().controller);  // gone with its scene: it reads as gone
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, 3);
  // The 20 comes from the component's field in the scene file, and it stays readable after the
  // component is destroyed.
  EXPECT_EQ(LevelSelection::instance().totalLevels, 20);
  LevelSelection::instance().CurrentLevel += 1;  // the result screen's next-level button
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, 4);

  ASSERT_TRUE(e->loadSceneNow("LevelSelection"));  // the next visit replaces it
  EXPECT_EQ(LevelSelection::instance().controller.get(), e->findByPath("Levels")->getComponent<LevelSelection>());
  // The new selection starts at level 1 again and does not take over the 4 set on the result
  // screen.
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, 1);
  EXPECT_FALSE(termandcondition::FirstLaunch());
}

// A run is one engine: a new one starts with none of what the last one left.
TEST(Session, EachEngineStartsARunAfresh) {
  enginetest::TempContent content;
  content.scene("Menus", R"([{"id": 1, "name": "Menus", "components": [
    {"type": "SingltonClass"}, {"type": "MainMenuu"}, {"type": "LevelSelection"}, {"type": "GoogleAdMobController"}]}])");
  {
    // This engine is destroyed at the closing brace, before the next one is made. Each value is
    // moved off its starting value first, since an unchanged value could not show that it had been
    // reset.
    auto e = content.engine();
    ASSERT_TRUE(e->loadSceneNow("Menus"));
    MainMenuu::gameMode() = MainMenuu::GameMode::Survival;
    LevelSelection::instance().CurrentLevel = 7;
    termandcondition::FirstLaunch() = true;
    GameOver::leveldone() = true;
    ASSERT_TRUE(SingltonClass::Instance() && GoogleAdMobController::instance());
  }
  // No scene is loaded in this engine, so whatever the checks below found set would have come from
  // the run before.
  auto e = content.engine();
  EXPECT_EQ(MainMenuu::gameMode(), MainMenuu::GameMode::Campaign);
  EXPECT_FALSE(MainMenuu::hasInstance());
  EXPECT_FALSE(LevelSelection::hasInstance());
  EXPECT_FALSE(termandcondition::FirstLaunch());
  EXPECT_FALSE(GameOver::leveldone());
  EXPECT_FALSE(SingltonClass::Instance());
  EXPECT_FALSE(GoogleAdMobController::instance());
  // What a scene chain guarantees, missing: a null reference the engine logs, not a crash.
  auto& probe = e->createObject("Probe");
  // The component only stands in as the caller: safeCall runs the lambda on its behalf, and the
  // error in the log names its type and its object.
  probe.addComponent<LevelSelection>()->setEnabled(false);
  e->safeCall(*probe.getComponent<LevelSelection>(), [] { MainMenuu::Instance().weaponSelection.CurrentWeaponID(); });
  EXPECT_TRUE(e->log().contains("LevelSelection on 'Probe': no main menu has been created in this run",
                                engine::LogLevel::Error));
}

TEST_F(CrossScene, AdRequestsDoNothingWithoutANetworkAndTheControllerStaysOne) {
  // This is set before the controller is added, because isInternet is expected to be right as soon
  // as the component exists.
  e->application().setInternetReachability(engine::NetworkReachability::NotReachable);
  auto* ads = e->createObject("Ads").addComponent<GoogleAdMobController>();
  EXPECT_FALSE(ads->isInternet);
  ads->ShowInterstitialAd();
  ads->ShowRewardedAd();
  ads->RequestInterstitial();
  auto& sdk = adsdk::AdSdk::of(*e);
  // None of the three requests above may reach the SDK, so its load counter is still at zero.
  EXPECT_EQ(sdk.counts().loads, 0);
  e->application().setInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The controller keeps its own isInternet flag, and this call makes it take up the changed
  // reachability before the next request.
  ads->RefreshInternet();
  ads->ShowInterstitialAd();  // nothing loaded: starts a load, shows nothing
  EXPECT_EQ(sdk.counts().loads, 1);
  EXPECT_FALSE(sdk.fullScreenAdShowing());
  auto& copy = e->createObject("Ads copy");
  copy.addComponent<GoogleAdMobController>();
  // The copy is looked up only after a frame has run, since an object's removal need not show
  // before that. The whole object goes, not just its second controller.
  e->tick(1.0 / 60);
  EXPECT_EQ(GoogleAdMobController::instance().get(), ads);
  EXPECT_EQ(e->findByPath("Ads copy"), nullptr);
}
