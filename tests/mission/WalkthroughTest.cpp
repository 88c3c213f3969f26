// Walkthroughs of the campaign levels (content/levels/), played by a pilot through the automation
// driver (Pilot.h). Each level is won once and lost every way it can be lost; every run is the same
// for the same seed.
#include "Pilot.h"
#include "actors/MenuStartedContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mission/BombTimer.h"
#include "mission/CampaignLevel.h"
#include "mission/TimerScript.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCBrain.h"
#include "story/StoryStarterPanel.h"
#include "props/WeaponPickup.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

using missiontest::Pilot;
using missiontest::kChest;
using missiontest::kHead;
using engine::Vec3;
using Json = nlohmann::json;

namespace {

// Level 1 opens on its story and its shots: both skipped, as a player who has seen them would.
void skipLevel1Opening(Pilot& p) {
  p.frames(1);
  p.click("Level1/StoryPanel/Page1/SkipButton");
  p.frames(1);
  p.click("Overlay/SkipCutsceneButton");
  p.frames(1);
}

}  // namespace

// ---- level 1: three marked soldiers, limited ammunition ----------------------------------------

TEST(Level1Walkthrough, ShootingTheMarkedSoldiersWinsAndPaysTheScore) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  EXPECT_EQ(p.object("HUD/Counter/CounterText").getComponent<engine::Text>()->text, "12 / 24");
  p.key("LeftAlt");  // aim down the sights
  for (const char* soldier : {"Level1/Marked2", "Level1/Marked1", "Level1/Marked3"}) {
    SCOPED_TRACE(soldier);
    p.shootDown(soldier);
    EXPECT_TRUE(p.get(soldier, "NPCDamage", "dead").get<bool>());
  }
  EXPECT_FALSE(p.dead());
  EXPECT_EQ(p.objectives(1), (std::vector<std::string>{"Done", "Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  const int score = p.mission().score();
  EXPECT_GE(score, 3);
  const int before = p.money();
  p.seconds(7.5);  // completion, celebration, leaderboard
  EXPECT_EQ(p.money(), before + score);
  EXPECT_TRUE(p.object("Overlay/LeaderBoard/LeaderBoardPanel").activeInHierarchy());
  p.click("Overlay/EndLevelPanel/Continue");
  const auto result = p.untilResult(1);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.won);
  EXPECT_FALSE(result.failed);
}

// Return answers the briefing (START), the pause dialog (resume) and the end-of-level panel
// (continue); Escape pauses.
TEST(Level1Walkthrough, TheDialogsTakeTheKeyboard) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.seconds(3.2);
  auto shown = [&](const std::string& path) { return p.object(path).activeInHierarchy(); };
  ASSERT_TRUE(shown("Overlay/StartPanel"));
  p.key("Return");
  p.frames(1);
  // START closes the briefing for good: the panel destroys its own object.
  EXPECT_EQ(p.engine().findByPath("Overlay/StartPanel"), nullptr);
  EXPECT_TRUE(p.engine().application().cursorLocked);  // the mission runs
  p.key("Escape");
  p.frames(1);
  EXPECT_TRUE(shown("Overlay/PauseDialog"));
  EXPECT_EQ(p.engine().timeScale(), 0);
  p.key("Return");
  p.frames(1);
  EXPECT_FALSE(shown("Overlay/PauseDialog"));
  EXPECT_EQ(p.engine().timeScale(), 1);
  p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "OnLevelComplete"}});
  p.seconds(7.5);
  ASSERT_TRUE(shown("Overlay/EndLevelPanel"));
  p.key("Return");  // a tap runs its frame: the result scene is loaded at its end
  EXPECT_EQ(p.engine().activeSceneName(), "GameOver");
  EXPECT_TRUE(torvane::GameOver::leveldone());
}

// The pointer turns the view only while it is captured: not while the briefing or the pause dialog
// waits for a click, and again once the mission runs.
TEST(Level1Walkthrough, ThePointerTurnsTheViewOnlyWhileCaptured) {
  Pilot p(1);
  skipLevel1Opening(p);
  auto yaw = [&] { return p.object("Player").transform().eulerAngles().y; };
  auto move = [&] {
    p.send({{"cmd", "mouse"}, {"x", 700}, {"y", 400}, {"dx", 40}, {"dy", 0}});
    p.frames(1);
  };
  p.seconds(3.2);
  const float still = yaw();
  move();
  EXPECT_FALSE(p.engine().application().cursorLocked);
  EXPECT_FLOAT_EQ(yaw(), still);  // the briefing waits for START
  p.click("Overlay/StartPanel/StartButton");
  p.frames(1);
  EXPECT_TRUE(p.engine().application().cursorLocked);
  move();
  EXPECT_NE(yaw(), still);
  p.key("Escape");
  p.frames(1);
  EXPECT_FALSE(p.engine().application().cursorLocked);
  const float paused = yaw();
  move();
  EXPECT_FLOAT_EQ(yaw(), paused);
}

// Pulls of the trigger at the ground ahead until the weapon in hand is no longer `slot` (at most
// `pulls` of them).
void fireUntilPutAway(Pilot& p, int slot, int pulls) {
  const auto& weapons = *p.object("Player").getComponent<shooter::FPSPlayer>()->inventory();
  p.aimAt(p.spot("Level1/Routes/GroundAhead"));
  for (int pull = 0; pull < pulls && weapons.currentWeapon == slot && !p.mission().isInvoking("GameOverCall"); ++pull) {
    p.key("LeftControl");
    p.frames(14);
  }
  p.seconds(0.5);  // the next weapon comes up
}

// The pistol's clip of 12 and its reserve of 24 spent, the rifle carried beside it comes up, loaded
// with the level's 24 in reserve, and the mission goes on.
TEST(Level1Walkthrough, ThePistolRunDryTheLoadedRifleComesUp) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  const auto& weapons = *p.object("Player").getComponent<shooter::FPSPlayer>()->inventory();
  fireUntilPutAway(p, 2, 80);
  EXPECT_EQ(weapons.weaponAt(2)->shotsFired, 36);
  EXPECT_EQ(weapons.currentWeapon, 3);
  EXPECT_EQ(p.object("HUD/Counter/CounterText").getComponent<engine::Text>()->text, "30 / 24");
  EXPECT_FALSE(p.mission().isInvoking("GameOverCall"));
  EXPECT_FALSE(p.mission().levelfail);
}

// With the pistol alone (a new player's), its rounds spent and then the grenades thrown, nothing is
// left to fire: the knife is no ammunition, and the mission is lost.
TEST(Level1Walkthrough, WithNothingLeftToFireTheMissionIsLost) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  p.send({{"cmd", "call"}, {"path", "Player/CameraRig/Main Camera/Weapons"}, {"component", "PlayerWeapons"},
          {"op", "GiveWeapons"}, {"arg", "2"}});
  const auto& weapons = *p.object("Player").getComponent<shooter::FPSPlayer>()->inventory();
  fireUntilPutAway(p, 2, 80);
  EXPECT_EQ(weapons.weaponAt(2)->shotsFired, 36);
  EXPECT_EQ(weapons.currentWeapon, 7);  // the grenades
  EXPECT_FALSE(p.mission().isInvoking("GameOverCall"));
  fireUntilPutAway(p, 7, 40);
  EXPECT_EQ(weapons.weaponAt(7)->shotsFired, 4);
  const auto result = p.untilResult(9);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

// A click of the mouse on the cutscene's SKIP and the briefing's START presses those buttons and
// fires no shot; once the pointer is captured the mouse shoots.
TEST(Level1Walkthrough, ClickingTheDialogsWithTheMouseFiresNoShot) {
  Pilot p(1);
  const std::string pistol = "Player/CameraRig/Main Camera/Weapons/Pistol";
  auto mouseClick = [&](const std::string& path) {
    const auto rect = engine::RectTransform::screenRectOf(p.object(path));
    ASSERT_TRUE(rect) << path;
    p.send({{"cmd", "mouse"}, {"x", rect->center().x}, {"y", rect->center().y}});
    p.frames(1);
    p.key("Mouse0", "down");
    p.frames(3);
    p.key("Mouse0", "up");
    p.frames(2);
  };
  p.frames(1);
  p.click("Level1/StoryPanel/Page1/SkipButton");
  p.frames(1);
  mouseClick("Overlay/SkipCutsceneButton");
  EXPECT_FALSE(p.object("Overlay/SkipCutsceneButton").activeInHierarchy());
  p.seconds(3.2);
  mouseClick("Overlay/StartPanel/StartButton");
  EXPECT_EQ(p.engine().findByPath("Overlay/StartPanel"), nullptr) << "START was pressed";
  EXPECT_TRUE(p.engine().application().cursorLocked);
  EXPECT_EQ(p.get(pistol, "WeaponBehaviour", "shotsFired").get<int>(), 0);
  p.key("Mouse0");
  p.frames(2);
  EXPECT_EQ(p.get(pistol, "WeaponBehaviour", "shotsFired").get<int>(), 1);
}

TEST(Level1Walkthrough, WalkingIntoTheirFireLoses) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  p.follow("Level1/Routes/IntoTheirFire");
  for (int i = 0; i < 60 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_NEAR(result.after, 4, 0.5);
}

// ---- level 2: zones, plant the bomb, get clear ---------------------------------------------------

TEST(Level2Walkthrough, PlantingTheBombAndGettingClearWins) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/ToBombSite");
  EXPECT_EQ(p.objectives(2), (std::vector<std::string>{"Done", "Done", "BombSite", "SafeZone", "TimeBomb"}));
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.holdInteract(1);  // let go too early: it starts over
  EXPECT_EQ(p.get("Level2/BombSite", "TriggerEvent", "interactCount").get<int>(), 100);
  p.holdInteract(3.5);
  EXPECT_TRUE(p.object("Level2/PlantedBomb").activeInHierarchy());
  EXPECT_EQ(p.objectives(2)[2], "Done");
  p.follow("Level2/Routes/ToSafeZone", true);
  EXPECT_EQ(p.objectives(2)[3], "Done");
  EXPECT_FALSE(p.mission().leveldone);
  p.seconds(10);
  EXPECT_FALSE(p.dead());
  EXPECT_TRUE(p.mission().leveldone);
  p.seconds(7);
  p.click("Overlay/EndLevelPanel/Continue");
  const auto result = p.untilResult(1);
  EXPECT_TRUE(result.won);
}

TEST(Level2Walkthrough, StayingByThePlantedBombLoses) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/ToBombSite");
  p.holdInteract(3.5);
  p.seconds(12.5);
  EXPECT_TRUE(p.dead());
  EXPECT_EQ(p.objectives(2)[4], "Done");  // the bomb went off, but not with the player clear
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

// Safe, then back into the blast: the death stands, the finished objectives win nothing.
TEST(Level2Walkthrough, WalkingBackIntoTheBlastFromTheSafeZoneLoses) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/ToBombSite");
  p.holdInteract(3.5);
  p.follow("Level2/Routes/ToSafeZone", true);
  EXPECT_EQ(p.objectives(2)[3], "Done");
  p.walkTo(p.spot("Level2/PlantedBomb"), true, 1.5f);
  for (int i = 0; i < 30 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_EQ(p.objectives(2)[4], "Done");
  p.seconds(1.5);
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
}

// The 90 s clock starts with START and its running out loses.
TEST(Level2Walkthrough, WaitingOutTheClockLoses) {
  Pilot p(2);
  p.startMission();
  const auto result = p.untilResult(100);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
  EXPECT_NEAR(result.after, 90 + 6, 1);  // lost 6 s after time-up
}

TEST(Level2Walkthrough, TheLiveDitchKills) {
  Pilot p(2);
  p.startMission();
  p.follow("Level2/Routes/IntoDitch");
  EXPECT_TRUE(p.dead());
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

// ---- level 3: guards, a time bomb to defuse, the mission clock ----------------------------------

// Body shots or head shots alone: the guards down and the bomb defused in time win either way.
TEST(Level3Walkthrough, TakingDownTheGuardsAndDefusingInTimeWins) {
 for (const float aim : {kChest, kHead}) {
  SCOPED_TRACE(aim == kHead ? "head shots" : "body shots");
  Pilot p(3);
  p.startMission();
  p.follow("Level3/Routes/ToCover");
  p.key("LeftAlt");
  for (const char* guard : {"Level3/Guard1", "Level3/Guard2", "Level3/Guard3", "Level3/Guard4"}) {
    SCOPED_TRACE(guard);
    p.shootDown(guard, 20, aim);
  }
  ASSERT_FALSE(p.dead());
  if (aim == kHead) EXPECT_EQ(p.mission().score(), 4);  // 1 a head shot: no score target stands in the way
  else EXPECT_GT(p.mission().score(), 4);
  p.key("LeftAlt");
  p.follow("Level3/Routes/ToBomb", false, 0.3f);
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.frames(1);
  EXPECT_EQ(p.object("HUD/InteractButton/KeyHint/Text").getComponent<engine::Text>()->text, "Hold E to defuse");
  p.holdInteract(3.5);
  EXPECT_EQ(p.objectives(3), std::vector<std::string>(6, "Done"));
  EXPECT_TRUE(p.mission().leveldone);
  EXPECT_FALSE(p.object("HUD/InteractButton").activeInHierarchy());
  EXPECT_GT(p.engine().findByPath("Level3/MissionClock")->getComponent<torvane::TimerScript>()->secondsLeft(), 0);
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
 }
}

// The clock and the fuse wait for START; waited out, the bomb goes off and the time-up loses.
TEST(Level3Walkthrough, TheClockRunningOutLoses) {
  Pilot p(3);
  p.seconds(3.2 + 20);  // the briefing read at leisure
  auto& clock = *p.engine().findByPath("Level3/MissionClock")->getComponent<torvane::TimerScript>();
  EXPECT_FALSE(clock.isRunning());
  p.click("Overlay/StartPanel/StartButton");
  EXPECT_TRUE(clock.isRunning());
  EXPECT_EQ(clock.secondsLeft(), 120);
  p.seconds(116.5);
  EXPECT_FALSE(p.object("Level3/Fire").activeInHierarchy()) << "the fuse burns from START";
  p.seconds(2.5);
  EXPECT_TRUE(p.object("Level3/Fire").activeInHierarchy());  // the fuse has run out before the clock
  const auto result = p.untilResult(10);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
  EXPECT_NEAR(119 + result.after, 120 + 6, 1);  // from START: lost 6 s after time-up
}

TEST(Level3Walkthrough, WalkingIntoTheCourtyardUnarmedLoses) {
  Pilot p(3);
  p.startMission();
  p.follow("Level3/Routes/IntoCourtyard");
  for (int i = 0; i < 80 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_TRUE(p.untilResult(4.5).failed);
}

// ---- every level: nothing fights before START ----------------------------------------------------

// Whatever a level opens on (its story, its cutscene, the get-ready pause, the briefing), nobody
// fights until the player presses START: a player leaning on the keys all the while neither walks
// nor shoots nor is shot at, no bomb is lit and no clock runs; START hands the controls over.
namespace {

void nothingFightsBeforeStart(Pilot& p) {
  engine::Engine& e = p.engine();
  const Vec3 start = p.object("Player").transform().position();
  p.frames(1);
  p.key("W", "down");
  p.key("LeftControl", "down");
  for (int s = 0; s < 40; ++s) {  // the opening read page by page, the cutscene watched to its end
    for (auto* story : e.findObjectsOfType<torvane::StoryStarterPanel>())
      if (story->isActiveAndEnabled()) story->Next();
    p.seconds(1);
    for (auto* story : e.findObjectsOfType<torvane::StoryStarterPanel>())
      if (story->isActiveAndEnabled()) story->EndStory();
  }
  ASSERT_EQ(e.activeSceneName(), "GameplayScene") << "the mission ended before START";
  ASSERT_FALSE(p.mission().isOpening());
  p.seconds(20);  // and the briefing read slowly
  ASSERT_EQ(e.activeSceneName(), "GameplayScene") << "the mission ended before START";
  ASSERT_TRUE(p.object("Overlay/StartPanel/StartButton").activeInHierarchy());
  const auto& body = *p.object("Player").getComponent<shooter::FPSPlayer>();
  EXPECT_LT(glm::length(p.object("Player").transform().position() - start), 0.05f) << "the player walked";
  EXPECT_EQ(body.hitPoints, body.maxHitPoints);
  for (const auto* npc : e.findObjectsOfType<shooter::NPCBrain>())
    EXPECT_EQ(npc->shotsFired, 0) << npc->gameObject().path() << " fired";
  for (const auto* bomb : e.findObjectsOfType<torvane::BombTimer>()) EXPECT_FALSE(bomb->lit) << bomb->gameObject().path();
  for (const auto* clock : e.findObjectsOfType<torvane::TimerScript>())
    EXPECT_FALSE(clock->isRunning()) << clock->gameObject().path();
  const auto* weapons = body.inventory();
  EXPECT_EQ(weapons->currentWeaponBehaviour()->shotsFired, 0) << "the player fired";
  EXPECT_FALSE(p.mission().levelfail);

  p.click("Overlay/StartPanel/StartButton");
  p.seconds(1);
  EXPECT_GT(glm::length(p.object("Player").transform().position() - start), 0.5f) << "START hands over the controls";
  p.key("W", "up");
  p.key("LeftControl", "up");
}

}  // namespace

TEST(EveryLevel, NothingFightsBeforeStart) {
  std::vector<torvane::CampaignLevelInfo> levels = torvane::campaignLevels(Pilot(0).engine());
  ASSERT_FALSE(levels.empty());
  for (const torvane::CampaignLevelInfo& level : levels) {
    SCOPED_TRACE("level " + std::to_string(level.number));
    Pilot p(level.number);
    nothingFightsBeforeStart(p);
  }
  SCOPED_TRACE("the survival arena");
  const actorstest::MenuStartedContent content;
  Pilot arena(0, missiontest::kPilotSeed, content.dir());
  ASSERT_TRUE(actorstest::enterSurvival(arena.engine()));
  nothingFightsBeforeStart(arena);
}

// ---- the fight's feedback on the HUD -----------------------------------------------------------

// A marker only where a shot lands, gold with its own sound on a head; the ammunition as magazine
// and reserve; the health bar and the red edge from the framework's health.
TEST(FightFeedback, MarkersAmmunitionHealthAndTheHurtEdge) {
  Pilot p(1);
  skipLevel1Opening(p);
  p.startMission();
  p.key("LeftAlt");
  const std::string feedback = "HUD/Feedback";
  auto marker = [&] { return p.get(feedback, "CombatFeedback", "marker").get<std::string>(); };
  auto text = [&](const std::string& path) { return p.object(path).getComponent<engine::Text>()->text; };
  auto shootAt = [&](Vec3 point) {
    p.aimAt(point);
    p.key("LeftControl");
    p.frames(1);
  };
  auto heard = [&](const std::string& clip) {
    return !engine::AudioSystem::of(p.engine()).recordsOf(clip).empty();
  };

  EXPECT_EQ(text("HUD/Counter/CounterText"), "12 / 24");
  shootAt(p.spot("Level1/Routes/GroundAhead"));
  EXPECT_EQ(marker(), "None");
  EXPECT_FALSE(p.object(feedback + "/HitMarker").activeInHierarchy());
  EXPECT_EQ(text("HUD/Counter/CounterText"), "11 / 24");

  p.frames(20);
  shootAt(p.spot("Level1/Marked2") + Vec3(0, kChest, 0));
  EXPECT_EQ(marker(), "Hit");
  EXPECT_TRUE(p.object(feedback + "/HitMarker").activeInHierarchy());
  EXPECT_FALSE(heard("headshot"));
  p.seconds(0.5);
  EXPECT_EQ(marker(), "None");  // gone after a moment
  EXPECT_FALSE(p.object(feedback + "/HitMarker").activeInHierarchy());

  shootAt(p.spot("Level1/Marked1") + Vec3(0, kHead, 0));
  EXPECT_EQ(marker(), "HeadShot");
  EXPECT_TRUE(heard("headshot"));
  EXPECT_EQ(text("HUD/Counter/CounterText"), "9 / 24");

  // Health: the bar and the number follow the player's hit points; a hurt lights the edge, which fades.
  // The alerted soldiers' fire is kept off, so that only the change below hurts.
  p.send({{"cmd", "set"}, {"path", "Player"}, {"component", "FPSPlayer"}, {"field", "invulnerable"}, {"value", true}});
  p.send({{"cmd", "set"}, {"path", "Player"}, {"component", "FPSPlayer"}, {"field", "hitPoints"}, {"value", 100}});
  p.seconds(1);
  EXPECT_FALSE(p.object(feedback + "/HurtEdge").activeInHierarchy());
  p.send({{"cmd", "set"}, {"path", "Player"}, {"component", "FPSPlayer"}, {"field", "hitPoints"}, {"value", 64.5}});
  p.frames(1);
  EXPECT_EQ(text(feedback + "/Health/Value"), "65");
  EXPECT_NEAR(p.get(feedback + "/Health/Fill", "Image", "fillAmount").get<float>(), 0.645f, 0.01);  // the framework heals a little every frame
  EXPECT_TRUE(p.object(feedback + "/HurtEdge").activeInHierarchy());
  p.seconds(1);
  EXPECT_FALSE(p.object(feedback + "/HurtEdge").activeInHierarchy());
}

TEST(Walkthroughs, TheSameSeedPlaysTheSameRun) {
  auto play = [] {
    Pilot p(1, 5);
    skipLevel1Opening(p);
    p.startMission();
    p.key("LeftAlt");
    p.shootDown("Level1/Marked2");
    p.seconds(1);
    return engine::hashSceneState(p.engine());
  };
  EXPECT_EQ(play(), play());
}

// ---- level 11: a scavenger's knife and pistol, then what lies about and what the fallen drop ------

namespace {

constexpr const char* kWeapons = "Player/CameraRig/Main Camera/Weapons";

shooter::PlayerWeapons& weaponsOf(Pilot& p) { return *p.object(kWeapons).getComponent<shooter::PlayerWeapons>(); }

// The weapon of that number lying in the level, if one does.
torvane::WeaponPickup* lyingWeapon(Pilot& p, int weaponNumber) {
  for (auto* pickup : p.engine().findObjectsOfType<torvane::WeaponPickup>())
    if (pickup->weaponNumber == weaponNumber && !pickup->gameObject().isDestroyPending()) return pickup;
  return nullptr;
}

// Walks up to a weapon lying in the level, looks down at it, reads the hint that names the key
// and what it does, and uses it.
void takeWeapon(Pilot& p, int weaponNumber, const std::string& hint) {
  torvane::WeaponPickup* pickup = lyingWeapon(p, weaponNumber);
  ASSERT_NE(pickup, nullptr) << "no weapon " << weaponNumber << " lies in the level";
  const engine::Vec3 at = pickup->transform().position();
  p.walkTo(at, false, 1.2f);
  p.aimAt(at + engine::Vec3(0, 0.04f, 0));
  p.frames(2);
  EXPECT_TRUE(p.object("HUD/KeyHints/PickupHint").activeInHierarchy());
  EXPECT_EQ(p.object("HUD/KeyHints/PickupHint/Text").getComponent<engine::Text>()->text, hint);
  p.key("E");
  p.seconds(0.6);  // the weapon in hand goes down and the new one comes up
}

}  // namespace

TEST(Level11Walkthrough, ArmingUpFromWhatLiesAboutClearsTheOutpost) {
  Pilot p(11);
  p.startMission();
  shooter::PlayerWeapons& weapons = weaponsOf(p);
  EXPECT_EQ(weapons.carriedSlots(), (std::vector<int>{1, 2}));  // the knife and the pistol
  // The counter shows the magazine and the reserve of the weapon in hand, whichever it is.
  auto counterShowsWeaponInHand = [&] {
    const shooter::WeaponBehaviour& w = *weapons.currentWeaponBehaviour();
    EXPECT_EQ(p.object("HUD/Counter/CounterText").getComponent<engine::Text>()->text,
              std::to_string(w.bulletsLeft) + " / " + std::to_string(w.ammo))
        << "slot " << weapons.currentWeapon;
  };
  EXPECT_EQ(p.object("HUD/Counter/CounterText").getComponent<engine::Text>()->text, "12 / 36");

  p.follow("Level11/Routes/ToSentry");
  p.key("LeftAlt");
  p.shootDown("Level11/Sentry");
  p.key("LeftAlt");
  ASSERT_TRUE(p.get("Level11/Sentry", "NPCDamage", "dead").get<bool>());
  p.seconds(1);  // the rifle falls where the sentry fell
  takeWeapon(p, 3, "Press E to pick up");  // the rifle the sentry dropped
  EXPECT_TRUE(weapons.weaponAt(3)->haveWeapon);
  EXPECT_EQ(weapons.currentWeapon, 3);
  counterShowsWeaponInHand();

  p.follow("Level11/Routes/ToCache");
  const int pistolReserve = weapons.weaponAt(2)->ammo;
  takeWeapon(p, 2, "Press E to take its ammunition");  // the pistol on the crate: a clip for the one carried
  EXPECT_EQ(weapons.weaponAt(2)->ammo, pistolReserve + weapons.weaponAt(2)->bulletsPerClip);
  takeWeapon(p, 4, "Press E to pick up");  // the shotgun beside it
  EXPECT_EQ(weapons.currentWeapon, 4);
  counterShowsWeaponInHand();
  p.key("Alpha3");  // back to the rifle
  p.seconds(0.6);
  counterShowsWeaponInHand();

  p.follow("Level11/Routes/ToGate");
  p.seconds(2.5);  // the gate rolls open as the player comes up
  EXPECT_TRUE(p.object("Level11/Gate/Leaf").getComponent<engine::Animator>()->currentState().isName("Open"));
  p.walkTo(p.spot("Level11/Routes/InTheGate"));
  p.key("LeftAlt");
  for (const char* guard : {"Level11/Guard1", "Level11/Guard2", "Level11/Marksman"}) {
    SCOPED_TRACE(guard);
    p.shootDown(guard, 30);
  }
  ASSERT_FALSE(p.dead());
  EXPECT_EQ(p.objectives(11), (std::vector<std::string>{"Done", "Done", "Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level11Walkthrough, WalkingIntoTheOutpostWithThePistolLoses) {
  Pilot p(11);
  p.startMission();
  p.follow("Level11/Routes/IntoTheOutpost");
  for (int i = 0; i < 80 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_TRUE(p.untilResult(4.5).failed);
}
