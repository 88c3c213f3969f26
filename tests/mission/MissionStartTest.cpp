// The mission controller's level start: the chosen level's set-up, arming the player, the get-ready
// pause, the HUD counters, survival mode, the start panels and the presentation hand-overs.
#include "MissionTestScene.h"
#include "ads/GoogleAdMobController.h"
#include "adsdk/AdSdk.h"
#include "core/SingltonClass.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Toggle.h"
#include "menus/LevelSelection.h"
#include "shooter/BulletCamera.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/LookController.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using namespace missiontest;
using torvane::GamePlay;

namespace {

// These helpers search the scene on each call, so they keep working after a reload. A missing path
// throws from object() and fails the test with the path in the message.
shooter::FPSPlayer& body(MissionScene& s) { return *s.object("Player").getComponent<shooter::FPSPlayer>(); }
shooter::PlayerWeapons& inventory(MissionScene& s) { return *body(s).inventory(); }
engine::Camera& firstPersonCamera(MissionScene& s) {
  return *s.object("Player/CameraRig/Main Camera").getComponent<engine::Camera>();
}

}  // namespace

// Set-up happens in two steps. Loading already shows the level's group and moves the player; the
// first frame then starts the get-ready pause, and InitialLevelSetting hands over the controls and
// the top panel about 3 seconds later.
TEST(MissionStart, TheChosenLevelIsSetUpAndHandedOverAfterTheGetReadyPause) {
  MissionScene s(menuStartedScene());
  s.loadThroughMenus(3);
  // Comparing with n == 3 checks both sides at once: the chosen group is on and the other four are
  // off.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(s.shown("Level" + std::to_string(n)), n == 3) << n;
  EXPECT_TRUE(s.shown("CampaignProps"));
  EXPECT_EQ(s.mission().CurrentLevelPlaying, 3);
  const engine::Transform& start = s.object("Start3").transform();
  EXPECT_EQ(s.object("Player").transform().position(), start.position());
  // Only the turn about the vertical axis is compared, with a small tolerance because angles read
  // back from a rotation carry rounding.
  EXPECT_NEAR(s.object("Player").transform().eulerAngles().y, start.eulerAngles().y, 1e-3);

  s.startAndRun();
  EXPECT_TRUE(s.shown("HUD/ReadyUI"));
  EXPECT_FALSE(s.touchShown());
  EXPECT_TRUE(s.mission().isInvoking("InitialLevelSetting"));
  s.seconds(2.95);
  EXPECT_TRUE(s.shown("HUD/ReadyUI"));
  EXPECT_FALSE(s.shown("HUD/TopPanel"));
  s.seconds(0.1);
  EXPECT_FALSE(s.shown("HUD/ReadyUI"));
  EXPECT_TRUE(s.touchShown());
  EXPECT_TRUE(s.shown("HUD/TopPanel"));
  EXPECT_EQ(s.textOf("HUD/TopPanel/Money"), std::to_string(torvane::SingltonClass::Instance()->data->balance));
  EXPECT_FALSE(body(s).invulnerable);
  EXPECT_TRUE(firstPersonCamera(s).enabled());
  EXPECT_EQ(s.errors(), "");
}

// Owned weapon i goes into slot i + 2, so owning 0, 2 and 4 fills slots 2, 4 and 6, and selecting
// weapon 2 draws slot 4. In the second case the selected 7 is not owned: slot 2 is still filled,
// but slot 0 is drawn.
TEST(MissionStart, ThePlayerIsArmedWithTheOwnedWeaponsInTheirFrameworkSlots) {
  struct Case {
    std::vector<int> owned;
    int selected;
    std::vector<int> slots;
    int drawn;
  };
  for (const Case& c : {Case{{0, 2, 4}, 2, {2, 4, 6}, 4}, Case{{0}, 7, {2}, 0}, Case{{0, 1, 2, 3, 4}, 4, {2, 3, 4, 5, 6}, 6}}) {
    SCOPED_TRACE(c.selected);
    MissionScene s(menuStartedScene());
    s.loadThroughMenus(1);
    auto& data = *torvane::SingltonClass::Instance()->data;
    // The progress is changed after the scene has loaded and before its first frame. This works
    // because the player is armed on that first frame, so changes made later would not reach the
    // inventory.
    for (int i = 0; i < 5; ++i) data.carData[i]->unlocked = std::count(c.owned.begin(), c.owned.end(), i) > 0;
    data.selectedCar = c.selected;
    s.startAndRun();
    std::vector<int> carried;
    // Carried slots whose weapon does not count towards the total are filtered out, as the
    // expected lists name only the slots filled from the owned weapons.
    for (int slot : inventory(s).carriedSlots())
      if (inventory(s).weaponAt(slot)->addsToTotalWeaps) carried.push_back(slot);
    EXPECT_EQ(carried, c.slots);
    EXPECT_EQ(inventory(s).currentWeapon, c.drawn);
    EXPECT_EQ(inventory(s).currentWeaponBehaviour()->ammo, 999);
    EXPECT_TRUE(inventory(s).weaponOrder[c.drawn]->activeSelf());
  }
}

TEST(MissionStart, TestModeSetsUpItsLevelWithoutAnyMenu) {
  Json scene = fixtureScene();
  missionFields(scene)["debuglevel"] = 5;
  MissionScene s(scene);
  s.load();
  EXPECT_EQ(torvane::LevelSelection::instance().CurrentLevel, 5);
  EXPECT_FALSE(torvane::LevelSelection::instance().controller->enabled());
  EXPECT_FALSE(torvane::MainMenuu::Instance().controller->enabled());
  EXPECT_EQ(torvane::MainMenuu::Instance().controller->gameObject().name(), "Mission");
  EXPECT_TRUE(s.shown("Level5"));
  s.startAndRun();
  std::vector<int> carried;
  for (int slot : inventory(s).carriedSlots())
    if (inventory(s).weaponAt(slot)->addsToTotalWeaps) carried.push_back(slot);
  // All five weapons are carried in test mode, whatever the progress says, and the first of them
  // is drawn.
  EXPECT_EQ(carried, (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(inventory(s).currentWeapon, 2);
}

// The level given on the command line replaces the test level; one the table does not have sets up
// no level instead of reading past the table.
TEST(MissionStart, CommandLineLevelAndLevelsTheTableLacks) {
  {
    // The braces destroy this scene before the next one is built. GamePlay::instance is static and
    // mission() reads it, so two live scenes would compete for it.
    MissionScene s;
    // The level has to be set before load(), because the controller picks its level while it is
    // being created.
    torvane::Session::of(s.engine()).commandLineLevel = 2;
    s.load();
    EXPECT_TRUE(s.shown("Level2"));
    EXPECT_EQ(s.mission().debuglevel, 2);
  }
  MissionScene s;
  torvane::Session::of(s.engine()).commandLineLevel = 9;
  s.load();
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(s.shown("Level" + std::to_string(n)));
  EXPECT_TRUE(s.logged("GamePlay: level 9 is not in the level table", engine::LogLevel::Error));
  // With no level set up the mission still runs: reports and rewards are accepted without reading
  // a table entry, and no report can win it.
  s.startAndRun(3.1);
  s.mission().ObjectiveAcheived("anything");
  s.mission().Reward(0, 0);
  EXPECT_FALSE(s.mission().leveldone);
  EXPECT_EQ(s.mission().score(), 5);
}

// The ammunition counter shows the weapon in hand's magazine and reserve (the pistol's full clip of
// 12 and the controller's 999 in reserve).
TEST(MissionStart, CountersAtTheStartShowFullAmmunitionAndNoScore) {
  MissionScene s;
  s.load();
  // The entry is changed between load and the first frame, so that the counters, which appear
  // after the get-ready pause, already use the new target of 50.
  torvane::Levels& entry = s.mission().level[0];
  entry.totalAmmo = 12;
  entry.targetScore = 50;
  s.startAndRun(3.1);
  EXPECT_EQ(s.textOf("HUD/Counter"), "12 / 999");
  EXPECT_EQ(s.textOf("HUD/TopPanel/Score"), "0 / 50");
  EXPECT_EQ(s.textOf("HUD/TopPanel/Targets"), "0 / 10");
  EXPECT_TRUE(s.shown("HUD/TopPanel/Targets"));
}

// The range counter stands on the HUD only where a score is to be reached: on a level won by its
// objectives alone it would read "1 / 0" after the first kill.
TEST(MissionStart, TheRangeCounterShowsOnlyWithAScoreTarget) {
  MissionScene s;
  s.load();
  // A target of 0 removes only the range counter; the score stays on the panel.
  s.mission().level[0].targetScore = 0;
  s.startAndRun(3.1);
  EXPECT_FALSE(s.shown("HUD/TopPanel/Targets"));
  EXPECT_TRUE(s.shown("HUD/TopPanel/Score"));
}

// Survival uses its own start point and props in place of the campaign's. It also swaps the top
// panel for a separate pause button, since the panel's score and targets belong to campaign
// levels.
TEST(MissionStart, SurvivalSetsUpTheArena) {
  MissionScene s(menuStartedScene());
  s.loadThroughMenus(1, torvane::MainMenuu::GameMode::Survival);
  EXPECT_TRUE(s.shown("SurvivalProps"));
  EXPECT_FALSE(s.shown("CampaignProps"));
  EXPECT_EQ(s.object("Player").transform().position(), s.object("SurvivalStart").transform().position());
  s.startAndRun(3.1);
  EXPECT_FALSE(s.shown("HUD/TopPanel"));
  EXPECT_TRUE(s.shown("HUD/FreeModePauseButton"));
  auto& look = *s.object("Player/CameraRig").getComponent<shooter::LookController>();
  // Limits of a full turn to either side lift the horizontal restriction, which turnsFreely() then
  // reports.
  EXPECT_EQ(look.maximumX, 360);
  EXPECT_EQ(look.minimumX, -360);
  EXPECT_TRUE(look.turnsFreely());
}

// Each call closes the current page and opens the next. The fourth call finds no page left and
// closes the whole panel, while the page number stays at 3 instead of running on.
TEST(MissionStart, TutorialPagesAreShownInTurnThenThePanelGoes) {
  MissionScene s;
  s.load();
  s.startAndRun();
  // shown() looks at the whole chain of parents, so a page under an inactive panel would read as
  // hidden even when it is switched on itself.
  s.object("HUD/Tutorial").setActive(true);
  auto page = [&](int n) { return s.shown("HUD/Tutorial/Page" + std::to_string(n)); };
  s.mission().RunTutorial();
  EXPECT_TRUE(page(1));
  s.mission().RunTutorial();
  EXPECT_FALSE(page(1));
  EXPECT_TRUE(page(2));
  s.mission().RunTutorial();
  EXPECT_FALSE(page(2));
  EXPECT_TRUE(page(3));
  EXPECT_TRUE(s.shown("HUD/Tutorial"));
  s.mission().RunTutorial();
  EXPECT_FALSE(s.shown("HUD/Tutorial"));
  EXPECT_EQ(s.mission().tutorialPage(), 3);
}

// A cutscene takes the view, the HUD and the player's vulnerability together, and SkipCutscene has
// to give all of them back. Its flag decides only about the touch controls: true leaves them
// hidden, false brings them back at once.
TEST(MissionStart, CutscenesHandTheViewOverAndBack) {
  MissionScene s;
  s.load();
  s.startAndRun(0.5);
  GamePlay& g = s.mission();
  // The argument is the name of the animator state to play on the cutscene camera.
  g.RunCutscene("Flyover");
  EXPECT_TRUE(s.shown("CutsceneCamera"));
  EXPECT_EQ(s.object("CutsceneCamera").getComponent<engine::Animator>()->currentState().name, "Flyover");
  EXPECT_FALSE(firstPersonCamera(s).enabled());
  EXPECT_TRUE(body(s).invulnerable);
  EXPECT_FALSE(s.shown("HUD"));
  EXPECT_FALSE(s.shown("HUD/Crosshair"));

  // With the level-start flag the touch controls wait for StartLevel.
  g.SkipCutscene(true);
  EXPECT_FALSE(s.shown("CutsceneCamera"));
  EXPECT_TRUE(firstPersonCamera(s).enabled());
  EXPECT_TRUE(s.shown("HUD/Crosshair"));
  EXPECT_FALSE(body(s).invulnerable);
  EXPECT_FALSE(s.touchShown());
  g.RunLevelStartCutscene();
  EXPECT_TRUE(s.shown("Overlay/SkipCutsceneButton"));
  EXPECT_TRUE(body(s).invulnerable);
  g.SkipCutscene(false);
  EXPECT_FALSE(s.shown("Overlay/SkipCutsceneButton"));
  EXPECT_TRUE(s.touchShown());
}

// The signals are emitted by hand, so the test checks the controller's answers alone and needs no
// shots or pickups. No frame runs in between, which means that each answer must come within the
// emit itself.
TEST(MissionStart, ShooterSignalsReachTheController) {
  MissionScene s;
  s.load();
  s.startAndRun(3.1);
  GamePlay& g = s.mission();
  shooter::Hooks& hooks = shooter::Hooks::of(s.engine());
  auto& camera = firstPersonCamera(s);
  auto& ears = *s.object("Player/CameraRig/Main Camera").getComponent<engine::AudioListener>();
  shooter::BulletCamera& bulletCamera = *shooter::BulletCamera::find(s.engine());

  // While the bullet camera runs, the main camera stays in the scene but has its far plane cut to
  // 5 and its listener off. The end signal must restore both, along with normal time; otherwise
  // the view would stay cut short and the game slow.
  hooks.bulletCameraStarted.emit(bulletCamera);
  EXPECT_DOUBLE_EQ(s.engine().timeScale(), 0.4);
  EXPECT_EQ(camera.farClipPlane, 5);
  EXPECT_FALSE(ears.enabled());
  EXPECT_FALSE(s.shown("HUD"));
  hooks.bulletCameraEnded.emit(bulletCamera);
  EXPECT_DOUBLE_EQ(s.engine().timeScale(), 1);
  EXPECT_EQ(camera.farClipPlane, 500);
  EXPECT_TRUE(ears.enabled());
  EXPECT_TRUE(s.shown("HUD"));
  EXPECT_TRUE(s.touchShown());

  // A fire action or a launch shows the weapon in hand's magazine and reserve; the mission is lost
  // only once no weapon carried has a round left.
  shooter::WeaponBehaviour& weapon = *inventory(s).currentWeaponBehaviour();
  weapon.bulletsLeft = 4;
  weapon.ammo = 7;
  hooks.fireActionEnded.emit(weapon, 7);
  EXPECT_EQ(s.textOf("HUD/Counter"), "4 / 7");
  weapon.ammo = 3;
  hooks.projectileLaunched.emit(weapon, 3);
  EXPECT_EQ(s.textOf("HUD/Counter"), "4 / 3");
  // With this weapon empty the counter reads "0 / 0", yet no loss is pending, because the check
  // goes over each carried weapon and not just the one in hand.
  weapon.bulletsLeft = 0;
  weapon.ammo = 0;
  hooks.fireActionEnded.emit(weapon, 0);
  EXPECT_EQ(s.textOf("HUD/Counter"), "0 / 0");
  EXPECT_FALSE(g.isInvoking("GameOverCall")) << "the other guns carried are loaded";
  for (int slot : inventory(s).carriedSlots()) {
    inventory(s).weaponAt(slot)->bulletsLeft = 0;
    inventory(s).weaponAt(slot)->ammo = 0;
  }
  // Emptying the remaining weapons changes nothing by itself. The check is made only when a signal
  // arrives, so the same signal is sent once more.
  hooks.fireActionEnded.emit(weapon, 0);
  EXPECT_TRUE(g.isInvoking("GameOverCall"));

  auto& audio = *s.object("Mission").getComponent<engine::AudioSource>();
  // An unusual volume is set first, so that the test can tell a real restore to 0.9 from a fixed
  // value. The low-health clip plays at 0.7 in between, and recovery also brings back the first of
  // the mission's own sounds.
  audio.volume = 0.9f;
  hooks.lowHealth.emit(body(s), body(s).lowHealthClip);
  EXPECT_EQ(audio.clip, body(s).lowHealthClip);
  EXPECT_TRUE(audio.isPlaying());
  EXPECT_FLOAT_EQ(audio.volume, 0.7f);
  hooks.healthRecovered.emit(body(s));
  EXPECT_EQ(audio.clip, g.sounds[0]);
  EXPECT_FLOAT_EQ(audio.volume, 0.9f);

  // Objectives are matched by object name, whether the object was picked up or killed. A completed
  // one is overwritten with "Done" and not removed, so the list keeps its length of 2 when the
  // mission is won.
  g.level[0].objectives = {"Medkit", "Guard"};
  engine::GameObject& medkit = s.engine().createObject("Medkit");
  hooks.healthPickedUp.emit(medkit);
  engine::GameObject& guard = s.engine().createObject("Guard");
  guard.setTag("Enemy");
  hooks.characterDied.emit(guard, true);
  EXPECT_EQ(g.level[0].objectives, (std::vector<std::string>{"Done", "Done"}));
  EXPECT_EQ(g.score(), 1);
  EXPECT_TRUE(s.shown("HUD/CoinPopUp"));

  hooks.useButtonShown.emit(medkit, shooter::UseItemInfo{});
  EXPECT_TRUE(s.shown("TouchControls/Controls/Use"));
  hooks.useButtonHidden.emit();
  // activeSelf() reads the button's own switch. shown() would also be false if a parent were
  // hidden, and would then prove nothing about the signal.
  EXPECT_FALSE(s.object("TouchControls/Controls/Use").activeSelf());
}

// Kill() goes through the player's own death, so the report has to reach the mission by itself.
// The result scene follows after about 4 seconds, against 6 in survival.
TEST(MissionStart, PlayerDeathHidesTheHudAtOnceAndEndsTheMissionFourSecondsLater) {
  MissionScene s;
  s.load();
  s.startAndRun(3.1);
  body(s).Kill();
  EXPECT_FALSE(s.shown("HUD"));
  EXPECT_FALSE(s.shown("HUD/Crosshair"));
  s.seconds(3.95);
  EXPECT_EQ(s.engine().activeSceneName(), "GameplayScene");
  s.seconds(0.1);
  EXPECT_EQ(s.engine().activeSceneName(), "GameOver");
  EXPECT_TRUE(torvane::GameOver::levelfail());
  EXPECT_FALSE(torvane::GameOver::leveldone());
}

TEST(MissionStart, EveryFrameFollowsTheAutoFireSwitchAndTheKeys) {
  MissionScene s;
  s.load();
  s.startAndRun(3.1);
  auto& toggle = *s.object("HUD/AutoFire").getComponent<engine::Toggle>();
  // One frame has to run after each change of the switch, because the controller copies its state
  // to the player once a frame.
  s.frames(1);
  EXPECT_FALSE(body(s).autoFire);
  EXPECT_TRUE(s.shown("HUD/AutoFire/AutoFireOff"));
  toggle.setIsOn(true);
  s.frames(1);
  EXPECT_TRUE(body(s).autoFire);
  EXPECT_TRUE(s.shown("HUD/AutoFire/AutoFireOn"));
  EXPECT_FALSE(s.shown("HUD/AutoFire/AutoFireOff"));

  // Held, the back button pauses on every frame (each time asking for an ad).
  const int before = adsdk::AdSdk::of(s.engine()).counts().loads;
  // The key stays down for three frames and each of them pauses again, which is why the load count
  // rises by exactly 3.
  s.engine().input().queueKey(engine::Key::Escape, true);
  s.frames(3);
  EXPECT_EQ(adsdk::AdSdk::of(s.engine()).counts().loads, before + 3);
  EXPECT_EQ(s.engine().timeScale(), 0);
  EXPECT_TRUE(s.shown("Overlay/PauseDialog"));
  s.engine().input().queueKey(engine::Key::Escape, false);
  s.mission().Resume();

  // K wins only for a developer (`--dev`, or the preference): on a keyboard it is a key like any other.
  s.engine().input().queueKey(engine::Key::K, true);
  s.frames(1);
  // The key is then released and a frame is run before the next press, so that the second press
  // counts as a new one. The preference is read when the key is used, as setting it now is enough
  // without a reload.
  EXPECT_FALSE(s.mission().leveldone);
  s.engine().input().queueKey(engine::Key::K, false);
  s.frames(1);
  s.engine().prefs().setInt("developer", 1);
  s.engine().input().queueKey(engine::Key::K, true);
  s.frames(1);
  // The win is recorded in the same frame, while the celebration is only scheduled.
  EXPECT_TRUE(s.mission().leveldone);
  EXPECT_TRUE(s.mission().isInvoking("LevelEndCelebration"));
}

// A level with limited ammunition gives its guns the table's figure in reserve, after the
// controller's full supply on the same first frame; hands, knife and grenades keep theirs.
TEST(MissionStart, ALimitedAmmunitionLevelReplacesTheFullSupply) {
  Json scene = fixtureScene();
  // The assignment replaces the whole component list of level 1 with the ammunition supply alone.
  objectIn(scene, "level1")["components"] = Json::array({Json{{"type", "LevelAmmoSupply"}}});
  MissionScene s(scene);
  s.load();
  // The grenade count is noted after loading and before the first frame, when the supplies are
  // handed out, so the later comparison shows that neither supply touched it.
  const int grenades = inventory(s).weaponAt(7)->ammo;
  s.startAndRun();
  for (int slot : {2, 3, 4, 5, 6}) EXPECT_EQ(inventory(s).weaponAt(slot)->ammo, 10) << slot;
  EXPECT_EQ(inventory(s).weaponAt(7)->ammo, grenades);
  // The counter is read only after the get-ready pause, when the HUD has been filled in.
  s.seconds(3.1);
  EXPECT_EQ(s.textOf("HUD/Counter"), "12 / 10");  // a full clip and the level's reserve
}
