// The HUD's score and coin pop-ups hide themselves after a while, so that every reward shows
// anew; the turntable's weapons show the one selected for missions.
#include "PropsScene.h"
#include "core/SingltonClass.h"
#include "mission/MissionTestScene.h"
#include "props/DisableObject.h"
#include "props/WeaponInHand.h"

using engine::GameObject;

TEST(RewardPopUps, EachRewardShowsItsPopUpAnewAndItHidesItself) {
  struct Case {
    int rewardID;
    const char* popUp;
  };
  for (const Case& c : {Case{0, "HUD/ScorePopUp"}, Case{1, "HUD/CoinPopUp"}}) {
    SCOPED_TRACE(c.popUp);
    missiontest::MissionScene s;
    s.load();
    s.startAndRun(3.1);
    torvane::GamePlay& mission = s.mission();
    // The time is read from the component, so the checks below follow whatever the scene sets:
    // they look 0.1 s before it runs out and 0.1 s after.
    const double shownFor = s.object(c.popUp).getComponent<torvane::DisableObject>()->disableAfterTime;
    mission.Reward(c.rewardID, 3);
    EXPECT_TRUE(s.shown(c.popUp));
    EXPECT_EQ(s.textOf(c.popUp), "3");
    s.seconds(shownFor - 0.1);
    EXPECT_TRUE(s.shown(c.popUp));
    s.seconds(0.2);
    EXPECT_FALSE(s.shown(c.popUp));
    // The pop-up is hidden by now, so this reward has to switch it on again, start a full new wait
    // and show 4, not a running total of 7.
    mission.Reward(c.rewardID, 4);  // the next reward
    EXPECT_TRUE(s.shown(c.popUp));
    EXPECT_EQ(s.textOf(c.popUp), "4");
    s.seconds(shownFor + 0.1);
    EXPECT_FALSE(s.shown(c.popUp));
  }
}

namespace {

// Five weapons under a stand that is made switched off, so that the component first comes on in
// showWith, when its weapons are already listed. The pointers only refer to objects of the scene
// `s` and are of no use without it.
struct Turntable {
  explicit Turntable(bool withProgress) {
    if (withProgress) holder = s.object("Progress").addComponent<torvane::SingltonClass>();
    stand = &s.object("Turntable", {0, 0, 0}, false);
    hand = stand->addComponent<torvane::WeaponInHand>();
    for (int i = 0; i < 5; ++i) {
      GameObject& weapon = s.object("Weapon" + std::to_string(i));
      weapon.transform().setParent(&stand->transform());
      hand->weapons.push_back(&weapon);
    }
  }
  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (const auto& w : hand->weapons) out.push_back(w->activeSelf());
    return out;
  }
  void showWith(int selected) {
    if (holder) holder->data->selectedCar = selected;
    // Switching off first makes the next line a real change even on a second call, when the stand
    // is already on. The selection has to be written before that, as it takes effect at the
    // switch-on.
    stand->setActive(false);
    stand->setActive(true);
  }
  propstest::PropsScene s;
  torvane::SingltonClass* holder = nullptr;
  GameObject* stand = nullptr;
  torvane::WeaponInHand* hand = nullptr;
};

}  // namespace

TEST(WeaponInHand, EachSwitchOnShowsOnlyTheSelectedWeapon) {
  Turntable t(true);
  t.showWith(2);
  EXPECT_EQ(t.shown(), (std::vector<bool>{false, false, true, false, false}));
  t.showWith(4);  // selected in the shop, shown the next time the turntable comes up
  EXPECT_EQ(t.shown(), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(t.s.errors(), "");
}

TEST(WeaponInHand, WithoutTheProgressHolderNothingChanges) {
  Turntable t(false);
  t.showWith(0);
  EXPECT_EQ(t.shown(), (std::vector<bool>(5, true)));
}

TEST(WeaponInHand, ASelectionWithNoWeaponIsAnErrorAndShowsNone) {
  Turntable t(true);
  // The list has indexes 0 to 4, so 7 finds nothing; the five weapons, all on until now, go off.
  t.showWith(7);
  EXPECT_EQ(t.shown(), (std::vector<bool>(5, false)));
  EXPECT_NE(t.s.errors().find("no weapon for loadout item 7"), std::string::npos);
}
