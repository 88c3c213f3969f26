// The reward presentation on the result screen: which wins show the box and when, the box's
// opening on the game clock, the model's rise and growth, and the new-weapon check.
#include "ResultSceneFixture.h"
#include "engine/ui/RectTransform.h"

#include "engine/TempContent.h"
#include "menus/MainMenuu.h"
#include "menus/VehicleSelection.h"
#include "mission/ItemUnlockNotification.h"
#include "mission/RewardBox.h"
#include "mission/RewardPopUp.h"

using namespace torvane;
using namespace missiontest;

namespace {

bool near(engine::Quat a, engine::Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }

}  // namespace

// The result dialog stands centred, and to the left while the box is shown on the right.
TEST_F(ResultScene, TheBoxComesTwoSecondsAfterWinningLevelOneOrAMultipleOfThree) {
  auto dialogX = [&] { return at(kComplete).getComponent<engine::RectTransform>()->anchorMin.x; };
  for (int level : {1, 2, 3, 4, 5, 6, 7, 9}) {
    SCOPED_TRACE(level);
    open({.level = level, .levelsUnlocked = level, .won = true});
    e->runFrames(119);
    EXPECT_FALSE(shown(kBox));
    EXPECT_FALSE(shown(kRewardCanvas));
    EXPECT_FLOAT_EQ(dialogX(), 0.5f);
    e->runFrames(1);
    const bool qualifies = level == 1 || level % 3 == 0;
    EXPECT_EQ(shown(kBox), qualifies);
    EXPECT_EQ(shown(kRewardCanvas), qualifies);
    EXPECT_EQ(shown(kRewardCanvas + "/OpenButton"), qualifies);
    EXPECT_FLOAT_EQ(dialogX(), qualifies ? 0.34f : 0.5f);
  }
}

TEST_F(ResultScene, OpeningTheBoxShakesItThenOpensTheLidLiftsTheModelAndOffersClaim) {
  open({.level = 3, .levelsUnlocked = 3, .won = true});
  e->runFrames(120);
  engine::GameObject& box = at(kBox);
  engine::GameObject& lid = at(kBox + "/Lid");
  engine::GameObject& model = at(kBox + "/RewardModel");
  const engine::Vec3 boxAt = box.transform().localPosition();
  const RewardBox::BoxBehaviour& how = box.getComponent<RewardBox>()->boxBehaviour;
  ASSERT_EQ(how.openDelay, 1);  // the scene's timing, which the frame counts below follow
  ASSERT_FLOAT_EQ(how.openDuration, 0.6f);
  ASSERT_FLOAT_EQ(model.transform().localScale().x, 0.5f);

  ASSERT_EQ(click(kRewardCanvas + "/OpenButton"), "");
  EXPECT_FALSE(shown(kRewardCanvas + "/OpenButton"));
  e->runFrames(30);
  EXPECT_NE(box.transform().localPosition(), boxAt);  // shaking
  e->runFrames(29);
  EXPECT_FALSE(shown(kBox + "/Particles"));
  EXPECT_FALSE(shown(kBox + "/RewardModel"));
  EXPECT_TRUE(near(lid.transform().localRotation(), engine::Quat(1, 0, 0, 0)));

  e->runFrames(1);  // 1 s after the button: the shake is over and the box opens
  EXPECT_EQ(box.transform().localPosition(), boxAt);
  EXPECT_TRUE(shown(kBox + "/Particles"));
  EXPECT_TRUE(shown(kBox + "/RewardModel"));
  e->runFrames(36);  // the lid's 0.6 s
  EXPECT_TRUE(near(lid.transform().localRotation(), engine::quatFromEuler(how.lidRotateValue)));
  e->runFrames(24);  // 1 s after opening: risen (read back through the tilted box)
  EXPECT_NEAR(model.transform().position().y, 2, 1e-5);
  e->runFrames(60);  // 2 s after opening: grown
  EXPECT_FLOAT_EQ(model.transform().localScale().x, 0.85f);
  EXPECT_FALSE(shown(kRewardCanvas + "/BottomPanel"));

  e->runFrames(59);
  EXPECT_FALSE(shown(kRewardCanvas + "/BottomPanel"));
  e->runFrames(1);  // 4 s after the button
  EXPECT_TRUE(shown(kRewardCanvas + "/BottomPanel"));

  ASSERT_EQ(click(kRewardCanvas + "/BottomPanel/ClaimButton"), "");
  EXPECT_FALSE(shown(kBox));
  EXPECT_FALSE(shown(kRewardCanvas));
  EXPECT_EQ(errorCount(), 0);
}

TEST(RewardPopUp, TheModelRisesToHeightTwoAndGrowsBySmallOrLargeSteps) {
  enginetest::TempContent content;
  auto e = content.engine();
  auto& owner = e->createObject("Box");
  auto* popUp = owner.addComponent<RewardPopUp>();
  struct Case {
    float scale;
    float grown;
  };
  for (Case c : {Case{0.5f, 0.85f}, Case{1, 21}, Case{0.99f, 1.34f}}) {
    SCOPED_TRACE(c.scale);
    auto& model = e->createObject("Model", &owner.transform());
    model.transform().setPosition({1, -0.5f, 3});
    model.transform().setLocalScale(engine::Vec3(c.scale));
    popUp->PopUp(model.transform());
    e->runFrames(60);
    EXPECT_EQ(model.transform().position().y, 2);
    EXPECT_NEAR(model.transform().position().x, 1, 1e-5);
    EXPECT_LT(model.transform().localScale().x, c.grown);
    e->runFrames(60);
    EXPECT_EQ(model.transform().localScale(), engine::Vec3(c.grown));
  }
}

namespace {

// The result screen with a main menu's weapon selection whose shop template holds these prices.
struct WeaponCheck : ResultScene {
  void openWith(int money, std::vector<int> prices, std::vector<int> owned) {
    open({.level = 2, .levelsUnlocked = 2});
    record().balance = money;
    for (int weapon : owned) record().carData[static_cast<std::size_t>(weapon)]->unlocked = true;
    e->createObject("Menu").addComponent<MainMenuu>();  // becomes MainMenuu::Instance
    auto* shop = e->createObject("ShopTemplate").addComponent<VehicleSelection>();
    shop->Prices = std::move(prices);
    MainMenuu::Instance().weaponSelection.vehicleSelectionPrefab.reset(shop);
    notification = at("GameOver").getComponent<ItemUnlockNotification>();
  }
  ItemUnlockNotification* notification = nullptr;
};

}  // namespace

TEST_F(WeaponCheck, TheFirstAffordableWeaponNotOwnedIsOfferedAndTheWalkStopsAtTheFirstPriceAboveTheMoney) {
  struct Case {
    int money;
    std::vector<int> prices;
    std::vector<int> owned;
    int offered;  // 0: none
  };
  const Case cases[] = {
      {600, {0, 500, 1000}, {0}, 1},
      {600, {0, 500, 1000}, {0, 1}, 0},
      {1000, {0, 500, 1000}, {0, 1}, 2},
      {400, {0, 500, 100}, {0}, 0},  // the cheaper weapon after the 500 is never looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "money " << c.money << ", offered " << c.offered);
    openWith(c.money, c.prices, c.owned);
    notification->CheckForAvailableWeapon();
    EXPECT_TRUE(e->log().contains("get prices", engine::LogLevel::Info));
    EXPECT_EQ(notification->pendingUnlockWeaponID(), c.offered);
    EXPECT_EQ(notification->isInvoking("ShowWeaponAvailablePanel"), c.offered != 0);
    e->runFrames(120);
    EXPECT_EQ(shown(kBox), c.offered != 0);  // the panel operation shows the reward box
  }
}

TEST_F(WeaponCheck, BuyingHandsTheOfferedWeaponToTheShopOnceAndNoThanksOnlyCloses) {
  openWith(600, {0, 500, 1000}, {0});
  const std::string panel = "ResultCanvas/WeaponAvailablePanel";
  at(panel).setActive(true);
  ASSERT_EQ(click(panel + "/NoThanksButton"), "");
  EXPECT_FALSE(shown(panel));

  notification->CheckForAvailableWeapon();
  at(panel).setActive(true);
  ASSERT_EQ(click(panel + "/BuyButton"), "");
  EXPECT_FALSE(shown(panel));
  EXPECT_EQ(MainMenuu::Instance().weaponSelection.unlockWeaponID, 1);
  EXPECT_EQ(notification->pendingUnlockWeaponID(), 0);
  // The shop scene is asked for; it loads at the end of the frame.
  EXPECT_FALSE(e->log().contains("Scene 'VehicleSelection' couldn't be loaded", engine::LogLevel::Error));

  MainMenuu::Instance().weaponSelection.unlockWeaponID = 7;
  notification->OnBuyWeapon();  // without a new check: nothing to hand over
  EXPECT_EQ(MainMenuu::Instance().weaponSelection.unlockWeaponID, 0);
}
