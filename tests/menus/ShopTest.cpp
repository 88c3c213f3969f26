// The loadout shop scene: browsing, buying with money, refusals, selecting, grenades for coins, the
// hand-over from the result screen, the developer's money key, and leaving.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "core/Session.h"
#include "menus/MainMenuu.h"
#include "menus/VehicleSelection.h"

using menustest::MenuRun;
using torvane::MainMenuu;
using torvane::VehicleSelection;

namespace {

const std::string kBuy = "Canvas/Details/BuyButton";
const std::string kSelect = "Canvas/Details/SelectButton";
const std::string kConfirm = "DialogCanvas/BuyDialog/Window/Buttons/Ok";
const std::string kNoCash = "DialogCanvas/NoCashDialog";
const std::string kRows = "Canvas/WeaponList/";
const char* kNames[] = {"Pistol", "Assault Rifle", "Shotgun", "Sniper Rifle", "Bow"};

// The shop reached from the main menu, with the money and coins given.
struct Shop : ::testing::Test {
  void open(int money = 100, int coins = 2, int handOver = 0) {
    run.load("Mainmenu");
    run.data().balance = money;
    run.data().coins = coins;
    MainMenuu::Instance().weaponSelection.unlockWeaponID = handOver;
    run.load("VehicleSelection");
    run.frames(1);
  }
  VehicleSelection& shop() { return *VehicleSelection::instance; }
  std::string onShow() {
    for (const char* name : kNames)
      if (run.shown(std::string("Shop/Spinner/Turntable/") + name)) return name;
    return "";
  }
  // The weapons shown at a place of the armory (the stand, the rack of the carried weapon).
  std::vector<std::string> shownOn(const std::string& place) {
    std::vector<std::string> out;
    for (const char* name : kNames)
      if (run.shown(place + "/" + name)) out.push_back(name);
    return out;
  }
  MenuRun run;
};

const std::string kStand = "Shop/Spinner/Turntable";
const std::string kRack = "CarriedRack";
using Names = std::vector<std::string>;

}  // namespace

TEST_F(Shop, AFreshSaveOpensOnThePistolReadyToSelect) {
  open();
  EXPECT_EQ(onShow(), "Pistol");
  EXPECT_EQ(shop().PlayerID, 0);
  EXPECT_TRUE(run.shown(kSelect));
  EXPECT_FALSE(run.shown(kBuy));
  EXPECT_FALSE(run.shown("Canvas/Lock"));
  EXPECT_TRUE(run.shown("Canvas/Details/Equipped"));
  EXPECT_TRUE(run.shown("Canvas/Details/Pistol"));  // its specification panel
  EXPECT_EQ(run.textOf("Canvas/TopBar/Money/Value"), "100");
  EXPECT_EQ(run.textOf("Canvas/TopBar/Coins/Value"), "2");
  EXPECT_EQ(run.clicks(), 1);
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}

// The shop's prices and weapon names are the template's, the ones the rest of the game reads.
TEST_F(Shop, ShowsEachWeaponWithThePriceTheGameReads) {
  open();
  std::vector<int>& prices = MainMenuu::Instance().weaponSelection.GetPrices();
  EXPECT_EQ(prices, shop().Prices);
  EXPECT_EQ(MainMenuu::Instance().weaponSelection.GetWeaponsNames(), std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  for (int i = 1; i < 5; ++i) {
    SCOPED_TRACE(kNames[i]);
    run.click(kRows + kNames[i]);
    EXPECT_EQ(onShow(), kNames[i]);
    EXPECT_EQ(run.textOf("Canvas/Details/BuyButton/Price/Value"), std::to_string(prices[static_cast<std::size_t>(i)]));
    EXPECT_TRUE(run.shown(kBuy));
    EXPECT_TRUE(run.shown("Canvas/Lock"));
    EXPECT_FALSE(run.shown(kSelect));
    EXPECT_TRUE(run.shown(kRows + kNames[i] + "/Selected"));
    EXPECT_FALSE(run.shown(kRows + kNames[i - 1] + "/Selected"));
  }
}

// A price equal to the money buys; buying does not select; every change is saved at once.
TEST_F(Shop, BuyingTakesThePriceMarksTheWeaponOwnedAndSavesIt) {
  open(300);
  run.click(kRows + "Assault Rifle");
  run.click(kBuy);
  EXPECT_TRUE(run.shown("DialogCanvas/BuyDialog"));
  run.click(kConfirm);
  EXPECT_FALSE(run.shown("DialogCanvas/BuyDialog"));
  EXPECT_FALSE(run.shown(kNoCash));
  const torvane::GameData saved = run.saved();
  EXPECT_EQ(saved.balance, 0);
  EXPECT_TRUE(saved.carData[1]->unlocked);
  EXPECT_EQ(saved.selectedCar, 0);
  EXPECT_EQ(run.textOf("Canvas/TopBar/Money/Value"), "0");
  EXPECT_TRUE(run.shown(kSelect));
  EXPECT_FALSE(run.shown("Canvas/Details/Equipped"));
}

TEST_F(Shop, NotEnoughMoneyOrAnOwnedWeaponOpensTheNoCashDialogOverTheBuyDialog) {
  open(299);
  run.click(kRows + "Assault Rifle");
  run.click(kBuy);
  run.click(kConfirm);
  EXPECT_TRUE(run.shown(kNoCash));
  EXPECT_TRUE(run.shown("DialogCanvas/BuyDialog"));
  EXPECT_EQ(run.saved().balance, 100);  // the save as the start left it: nothing written
  EXPECT_FALSE(run.data().carData[1]->unlocked);
  run.click(kNoCash + "/Window/Buttons/Ok");
  EXPECT_FALSE(run.shown(kNoCash));
  run.click("DialogCanvas/BuyDialog/Window/Buttons/Cancel");
  EXPECT_FALSE(run.shown("DialogCanvas/BuyDialog"));

  run.send({{"cmd", "call"}, {"path", "Shop"}, {"component", "VehicleSelection"}, {"op", "CurrentVehicle"}, {"arg", 0}});
  run.send({{"cmd", "call"}, {"path", "Shop"}, {"component", "VehicleSelection"}, {"op", "BuyPlayer"}});
  EXPECT_TRUE(run.shown(kNoCash));  // the pistol is owned already
}

TEST_F(Shop, SelectingAnOwnedWeaponSavesItAndReturnsToTheMenuAtOnce) {
  open(1000);
  run.click(kRows + "Shotgun");
  run.click(kBuy);
  run.click(kConfirm);
  run.clicks();
  // Not owned: only the click.
  run.send({{"cmd", "call"}, {"path", "Shop"}, {"component", "VehicleSelection"}, {"op", "CurrentVehicle"}, {"arg", 3}});
  run.clicks();
  run.send({{"cmd", "call"}, {"path", "Shop"}, {"component", "VehicleSelection"}, {"op", "SelectPlayer"}});
  EXPECT_EQ(run.clicks(), 1);
  EXPECT_EQ(run.data().selectedCar, 0);
  run.frames(1);
  EXPECT_EQ(run.scene(), "VehicleSelection");

  run.click(kRows + "Shotgun");
  run.click(kSelect);
  EXPECT_EQ(run.saved().selectedCar, 2);
  EXPECT_TRUE(run.shown("LoadingCanvas/Loading"));
  run.frames(1);
  EXPECT_EQ(run.scene(), "Mainmenu");
}

// The stand shows the weapon browsed, the rack the one carried into missions: one weapon each,
// and the rack follows a new selection.
TEST_F(Shop, TheRackShowsTheCarriedWeaponAndTheStandOneBrowsedWeapon) {
  run.load("Mainmenu");
  run.data().balance = 1000;
  run.data().carData[3]->unlocked = true;
  run.data().selectedCar = 3;
  run.load("VehicleSelection");
  run.frames(1);
  EXPECT_EQ(shownOn(kStand), Names{"Pistol"});
  EXPECT_EQ(shownOn(kRack), Names{"Sniper Rifle"});
  for (const char* name : kNames) {
    run.click(kRows + name);
    EXPECT_EQ(shownOn(kStand), Names{name});
    EXPECT_EQ(shownOn(kRack), Names{"Sniper Rifle"}) << "browsing " << name;
  }
  run.click(kRows + "Pistol");
  run.click(kSelect);
  EXPECT_EQ(shownOn(kRack), Names{"Pistol"});
  EXPECT_EQ(shownOn(kStand), Names{"Pistol"});
  EXPECT_TRUE(run.errors().empty()) << run.errors();
}

TEST_F(Shop, GrenadesCostACoinEach) {
  open(100, 2);
  run.data().grenades = 1;
  run.click(kRows + "Grenades");
  EXPECT_TRUE(run.shown("Canvas/Details/GrenadeCounter"));
  EXPECT_TRUE(run.shown("Shop/Spinner/Turntable/Grenades"));
  EXPECT_EQ(onShow(), "");
  EXPECT_FALSE(run.shown(kBuy));
  EXPECT_FALSE(run.shown(kSelect));
  EXPECT_EQ(run.textOf("Canvas/Details/GrenadeCounter"), "1");
  run.clicks();
  for (int expected : {2, 3, 3}) {
    run.click("Canvas/Details/BuyGrenadeButton");
    EXPECT_EQ(run.textOf("Canvas/Details/GrenadeCounter"), std::to_string(expected));
    EXPECT_EQ(run.saved().grenades, expected);
  }
  EXPECT_EQ(run.saved().coins, 0);
  EXPECT_EQ(run.textOf("Canvas/TopBar/Coins/Value"), "0");
  EXPECT_EQ(run.clicks(), 0);
  run.click(kRows + "Bow");
  EXPECT_FALSE(run.shown("Canvas/Details/GrenadeCounter"));
  EXPECT_FALSE(run.shown("Shop/Spinner/Turntable/Grenades"));
}

// The weapon the result screen's notice named is shown first, once; weapon 0 is no hand-over.
TEST_F(Shop, TheHandedOverWeaponIsShownFirstOnce) {
  open(100, 2, 3);
  EXPECT_EQ(onShow(), "Sniper Rifle");
  EXPECT_EQ(MainMenuu::Instance().weaponSelection.unlockWeaponID, 0);
  run.click("Canvas/TopBar/BackButton");
  ASSERT_GE(run.untilScene("Mainmenu"), 0);
  run.click("MenuCanvas/ShopButton");
  ASSERT_GE(run.untilScene("VehicleSelection"), 0);
  run.frames(1);
  EXPECT_EQ(onShow(), "Pistol");
}

// Back: 2 s, an interstitial attempt, 0.5 s more.
TEST_F(Shop, BackReturnsToTheMenuAfterTheWaits) {
  open();
  const int attempts = run.interstitialAttempts();
  run.click("Canvas/TopBar/BackButton");
  EXPECT_TRUE(run.shown("LoadingCanvas/Loading"));
  run.seconds(1.95);
  EXPECT_EQ(run.interstitialAttempts(), attempts);
  run.seconds(0.1);
  EXPECT_EQ(run.interstitialAttempts(), attempts + 1);
  EXPECT_NEAR(2.05 + run.untilScene("Mainmenu"), 2.5, 0.02);
}

// K adds 500 money only for a developer; the shop's own figure is left as it was.
TEST_F(Shop, TheMoneyKeyWorksOnlyForADeveloper) {
  open();
  auto tapK = [&] { run.send({{"cmd", "key"}, {"key", "K"}}); };
  tapK();
  EXPECT_EQ(run.data().balance, 100);
  torvane::Session::of(run.engine()).developer = true;
  tapK();
  EXPECT_EQ(run.saved().balance, 600);
  EXPECT_EQ(shop().balance, 100);
  EXPECT_EQ(run.textOf("Canvas/TopBar/Money/Value"), "100");
}

TEST_F(Shop, TheBackKeyLeavesTheGame) {
  open();
  run.send({{"cmd", "key"}, {"key", "Escape"}});
  EXPECT_TRUE(run.engine().application().quitRequested());
}
