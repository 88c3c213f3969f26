// Trigger volumes and interactions: one-shot triggers, hold-to-complete bomb plants and defusals
// with their fill, release and third-person view rules, the player's death and usable-item volumes,
// the use and interact button icons, the extraction point.
#include <functional>

#include "MissionTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CapsuleCollider.h"
#include "engine/world/Rigidbody.h"
#include "mission/ExtractionPoint.h"
#include "mission/TriggerEvent.h"
#include "mission/UseButton.h"
#include "shooter/FPSPlayer.h"
#include "touch/TouchButton.h"

using namespace missiontest;
using torvane::GamePlay;
using torvane::TriggerEvent;
using Action = TriggerEvent::TriggerAction;
using Kind = TriggerEvent::InteractionType;

namespace {

// GoogleTest builds a fresh fixture for each test, so the objectives, triggers and view changes of
// one test do not reach the next. SetUp loads the mission and runs it for 3.1 s before the test
// body begins.
struct Interactions : ::testing::Test {
  void SetUp() override {
    s.load();
    s.startAndRun(3.1);
  }
  GamePlay& g() { return s.mission(); }
  engine::Engine& e() { return s.engine(); }

  // A trigger volume of 2 m around `at`, switched on once it is set up.
  engine::GameObject& volume(const std::string& name, engine::Vec3 at) {
    // The object stays inactive while it is built and is handed back that way: a caller adds its
    // own component or tag first, then activates it.
    engine::GameObject& o = e().createObject(name);
    o.setActive(false);
    o.transform().setPosition(at);
    auto* box = o.addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    // Raised by half its height, the box stands on the given point: for a volume at (0, 0, 20) it
    // covers x from -1 to 1, y from 0 to 2 and z from 19 to 21.
    box->center = {0, 1, 0};
    return o;
  }
  TriggerEvent& trigger(const std::string& name, engine::Vec3 at, Action action, Kind kind = Kind::None) {
    engine::GameObject& o = volume(name, at);
    auto* t = o.addComponent<TriggerEvent>();
    t->setAction(action);
    t->interactionType = kind;
    // Activation comes last, so the trigger goes live with its action and kind already set.
    o.setActive(true);
    return *t;
  }
  // The player is placed at the target in one jump, so volumes between the two points are not
  // touched. The three frames give the engine time to notice what was entered or left.
  void walkTo(engine::Vec3 at) {
    s.object("Player").transform().setPosition(at);
    s.frames(3);
  }
  // The button stays held until release() is called, so frames run between the two count as
  // holding. A failed ASSERT here leaves just this helper; the calling test carries on.
  void press() { ASSERT_EQ(engine::UiSystem::of(e()).press(s.object("HUD/InteractButton")), ""); }
  void release() { ASSERT_EQ(engine::UiSystem::of(e()).release(), ""); }
  engine::Image& filler() { return *s.object("HUD/InteractButton/Filler").getComponent<engine::Image>(); }
  bool thirdPerson() {
    return s.shown("CutsceneCamera") && s.shown("Player/CutsceneModel") &&
           !s.object("Player/CameraRig/Main Camera").getComponent<engine::Camera>()->enabled();
  }
  // Stricter than the opposite of thirdPerson(): the touch controls and the crosshair must be back
  // as well, so a view that is switched half way satisfies neither check.
  bool firstPerson() {
    return !s.shown("CutsceneCamera") && !s.shown("Player/CutsceneModel") && s.touchShown() &&
           s.shown("HUD/Crosshair") && s.object("Player/CameraRig/Main Camera").getComponent<engine::Camera>()->enabled();
  }
  MissionScene s;
};

}  // namespace

TEST_F(Interactions, ACutsceneTriggerActsOnceForThePlayerOnly) {
  // The trigger ticks off the objective that carries its object name. The second entry stays open,
  // which keeps the mission from being completed by this one trigger.
  g().level[0].objectives = {"Gatehouse", "Other"};
  TriggerEvent& t = trigger("Gatehouse", {0, 0, 20}, Action::Cutscene);
  engine::GameObject& on = e().createObject("ShownByGate");
  on.setActive(false);
  engine::GameObject& off = e().createObject("HiddenByGate");
  // The empty slot is deliberate: the trigger has to step over it and still switch on the real
  // object, with no error logged by the end.
  t.enableObjects = {&on, nullptr};
  t.disableObjects = {&off};
  int fired = 0;
  t.events.addListener([&] { ++fired; });

  // Something that is not the player walks in: nothing.
  engine::GameObject& crate = e().createObject("Crate");
  crate.setActive(false);
  // With a body and a collider inside the volume, the crate can touch the trigger like the player
  // does, so a count of 0 shows that the visitor is being checked. Being kinematic, it stays where
  // it is put instead of falling.
  crate.addComponent<engine::Rigidbody>()->isKinematic = true;
  crate.addComponent<engine::CapsuleCollider>();
  crate.transform().setPosition({0, 1, 20});
  crate.setActive(true);
  s.frames(3);
  EXPECT_EQ(fired, 0);

  walkTo({0, 0, 20});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(g().level[0].objectives[0], "Done");
  EXPECT_TRUE(on.activeSelf());
  EXPECT_FALSE(off.activeSelf());
  EXPECT_EQ(e().findByPath("Gatehouse"), nullptr);
  // The player must leave before coming back, or the second visit would not be a new entry.
  walkTo({0, 0, 0});
  walkTo({0, 0, 20});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(s.errors(), "");
}

TEST_F(Interactions, ABombPlantHeldToTheEndCompletesAfterAHundredStepsOfTwoFrames) {
  g().level[0].objectives = {"BombSite"};
  TriggerEvent& t = trigger("BombSite", {0, 0, 20}, Action::Interact, Kind::BombPlant);
  engine::GameObject& bomb = e().createObject("PlantedBomb");
  bomb.setActive(false);
  t.enableObjects = {&bomb};
  walkTo({0, 0, 20});
  EXPECT_TRUE(s.shown("HUD/InteractButton"));
  EXPECT_EQ(g().interacted(), &t.gameObject());
  EXPECT_EQ(g().currentInteraction(), Kind::BombPlant);

  press();
  s.frames(1);
  // The press sets the pace for a bomb. At 60 frames a second 0.03 s lies between one frame
  // (0.0167 s) and two (0.0333 s), so a step falls on every second frame, starting with the first.
  EXPECT_FLOAT_EQ(t.stayTime, 0.03f);
  EXPECT_TRUE(thirdPerson());
  EXPECT_EQ(s.object("Player/CutsceneModel").getComponent<engine::Animator>()->currentState().name, "Plant");
  EXPECT_TRUE(s.shown("Player/CutsceneModel/BombInHand"));
  EXPECT_FALSE(s.object("CutsceneCamera").getComponent<engine::Animator>()->enabled());
  EXPECT_FALSE(s.touchShown());
  EXPECT_TRUE(s.shown("HUD/InteractButton/Filler"));
  s.frames(195);  // 98 steps so far
  // The count runs down from 100 and the fill is the count over 100. After 1 + 195 frames, steps
  // fell on frames 1, 3, ... 195, which is 98 of them, leaving 2 and a fill of 0.02.
  EXPECT_EQ(t.interactCount, 2);
  EXPECT_NEAR(filler().fillAmount, 0.02f, 1e-6);
  EXPECT_FALSE(bomb.activeSelf());
  // Step 99 falls on frame 197 and step 100 on frame 199, so these three frames just reach
  // completion.
  s.frames(3);
  EXPECT_TRUE(bomb.activeSelf());
  EXPECT_EQ(g().level[0].objectives[0], "Done");
  EXPECT_TRUE(g().leveldone);
  EXPECT_TRUE(firstPerson());
  EXPECT_FALSE(s.shown("Player/CutsceneModel/BombInHand"));
  EXPECT_EQ(g().itemInModelHand(), nullptr);
  EXPECT_EQ(g().currentInteraction(), Kind::None);
  EXPECT_FALSE(s.shown("HUD/InteractButton"));  // the filler's parent goes with it in this scene
  // The finger is still down although the button has gone, and lifting it now must not fail.
  release();
  s.frames(2);
  EXPECT_EQ(e().findByPath("BombSite"), nullptr);
}

TEST_F(Interactions, ABombPlantReleasedHalfWayStartsOverInFirstPerson) {
  TriggerEvent& t = trigger("BombSite", {0, 0, 20}, Action::Interact, Kind::BombPlant);
  walkTo({0, 0, 20});
  press();
  // Steps fall on frames 1, 3, ... 99, so the hold stops exactly half way.
  s.frames(99);  // 50 steps
  EXPECT_EQ(t.interactCount, 50);
  EXPECT_NEAR(filler().fillAmount, 0.5f, 1e-6);
  release();
  s.frames(1);
  EXPECT_FALSE(t.inProgress);
  // Letting go puts the count back to 100 and the fill to 1, and hides the filler. The button
  // itself stays on offer because the player still stands in the volume.
  EXPECT_EQ(t.interactCount, 100);
  EXPECT_EQ(filler().fillAmount, 1);
  EXPECT_FALSE(s.object("HUD/InteractButton/Filler").activeSelf());
  EXPECT_TRUE(firstPerson());
  EXPECT_TRUE(s.shown("HUD/InteractButton"));
}

TEST_F(Interactions, ADefuseReleasedHalfWayKeepsTheViewAndStartsCountingAgain) {
  g().level[0].objectives = {"Defuse"};
  TriggerEvent& t = trigger("Defuse", {0, 0, 20}, Action::Interact, Kind::BombDiffuse);
  walkTo({0, 0, 20});
  press();
  s.frames(99);
  release();
  s.frames(1);
  EXPECT_EQ(t.interactCount, 100);
  EXPECT_TRUE(thirdPerson());
  EXPECT_EQ(s.object("Player/CutsceneModel").getComponent<engine::Animator>()->currentState().name, "Diffuse");
  press();
  // Counted from 100 again, 198 frames give 99 steps and leave 1. Had the earlier 50 steps been
  // kept, the defusal would have been finished after about 99 frames.
  s.frames(198);
  EXPECT_EQ(t.interactCount, 1);
  s.frames(2);
  EXPECT_EQ(g().level[0].objectives[0], "Done");
  EXPECT_TRUE(firstPerson());
  EXPECT_EQ(g().currentInteraction(), Kind::BombDiffuse);  // a completed defuse leaves the kind as it was
}

// The Use key (E, the pad's Y) holds the interact button exactly as a finger on HOLD does: the same steps, the
// same start-over on release, the same completion; offered nothing, it holds nothing.
TEST_F(Interactions, HoldingEHoldsTheInteractButton) {
  // No objective bears the trigger's name, so the completed plant at the end does not finish the
  // mission.
  g().level[0].objectives = {"Elsewhere"};
  auto key = [&](bool down, engine::Key k = engine::Key::E) { e().input().queueKey(k, down); };
  key(true);  // no button on offer yet
  s.frames(2);
  key(false);
  s.frames(1);
  TriggerEvent& t = trigger("BombSite", {0, 0, 20}, Action::Interact, Kind::BombPlant);
  // The key press made before there was a button must not carry over: arriving here leaves the
  // trigger idle with its full count.
  walkTo({0, 0, 20});
  EXPECT_FALSE(t.inProgress);
  EXPECT_EQ(t.interactCount, 100);

  struct Hold {
    const char* by;
    std::function<void()> down, up;
  };
  const Hold holds[] = {{"the HOLD button", [&] { press(); }, [&] { release(); }},
                        {"the E key", [&] { key(true); }, [&] { key(false); }},
                        {"the pad's Y", [&] { key(true, engine::Key::PadNorth); }, [&] { key(false, engine::Key::PadNorth); }}};
  std::vector<int> counts;
  // All three ways use the same trigger one after the other. Each release has to restore the count
  // to 100, otherwise the next hold would end below 50.
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.by);
    h.down();
    s.frames(99);
    counts.push_back(t.interactCount);
    EXPECT_TRUE(thirdPerson());
    h.up();
    s.frames(1);
    EXPECT_FALSE(t.inProgress);
    EXPECT_EQ(t.interactCount, 100);
    EXPECT_TRUE(firstPerson());
  }
  EXPECT_EQ(counts, (std::vector<int>{50, 50, 50}));

  key(true);
  // The hundredth step falls on frame 199, and one more frame lets the trigger be removed.
  s.frames(200);
  EXPECT_EQ(e().findByPath("BombSite"), nullptr);  // planted
  key(false);
  s.frames(1);
  EXPECT_EQ(s.errors(), "");
}

// The hold runs on the game clock: a bomb takes 100 steps of 2/60 s whatever the frame rate, the
// first step on the press's first frame, so a slow machine holds no longer than a fast one.
TEST_F(Interactions, ABombHoldTakesAsLongOnTheGameClockAtEveryFrameRate) {
  g().level[0].objectives = {"Elsewhere"};  // the defusals alone do not end the mission
  // At 60 frames a second a step takes two frames, while at 15 a frame lasts 0.0667 s and has to
  // hold two steps. Both must come to about 99 * 2 / 60 = 3.3 s.
  for (const int fps : {60, 30, 20, 15}) {
    SCOPED_TRACE(std::to_string(fps) + " frames per second");
    TriggerEvent& t = trigger("BombSite", {0, 0, 20}, Action::Interact, Kind::BombDiffuse);
    walkTo({0, 0, 20});
    press();
    const double frame = 1.0 / fps;
    const double pressed = e().time();
    int frames = 0;
    // The limit ends a hold that does not complete; the time check below then fails instead of the
    // loop running on.
    while (frames < 1000) {
      e().runFrames(1, frame);
      ++frames;
      // This check comes before the fill is compared, because t refers to a component that is gone
      // once the trigger is removed.
      if (!e().findByPath("BombSite")) break;  // used up: the trigger is gone
      EXPECT_NEAR(filler().fillAmount, t.interactCount / 100.0f, 1e-6);
    }
    const double held = e().time() - pressed;
    const double expected = 99 * 2.0 / 60;  // the first step comes at once, then one each 2/60 s
    EXPECT_GE(held, expected - 1e-3);
    EXPECT_LE(held, expected + 2 * frame + 1e-3);  // the frame the last step falls in, and the removal
    release();
    // The next round builds its trigger at the same spot, so the player has to be outside for
    // walking in to count as an entry.
    walkTo({0, 0, 0});
  }
}

TEST_F(Interactions, OtherInteractionsFillAtTheirOwnPaceWithoutChangingTheView) {
  TriggerEvent& t = trigger("Campfire", {0, 0, 20}, Action::Interact, Kind::BlowFire);
  // Unlike a bomb, this kind keeps the pace it is given. Five frames last 0.083 s and six last 0.1
  // s, hence a step on every sixth.
  t.stayTime = 0.09f;  // a step every sixth frame
  walkTo({0, 0, 20});
  EXPECT_TRUE(s.shown("HUD/InteractButton"));
  EXPECT_EQ(g().currentInteraction(), Kind::None);
  press();
  s.seconds(1.05);
  EXPECT_FLOAT_EQ(t.stayTime, 0.09f);
  // 1.05 s is 63 frames, with steps on frames 1, 7, ... 61: 11 steps, and 100 - 11 = 89.
  EXPECT_EQ(t.interactCount, 89);  // a step on the first frame, then one every sixth
  EXPECT_TRUE(firstPerson());
  release();
  // Leaving the volume withdraws the button.
  walkTo({0, 0, 0});
  EXPECT_FALSE(s.shown("HUD/InteractButton"));
  EXPECT_EQ(g().interacted(), nullptr);
}

TEST_F(Interactions, TheDeathVolumeIsKnownByItsNameNotItsTag) {
  auto& player = *s.object("Player").getComponent<shooter::FPSPlayer>();
  // The harmless volume is visited first, since a player already dead would make the second check
  // pass without proving anything.
  engine::GameObject& tagged = volume("Pit", {0, 0, 20});
  tagged.setTag("DeathTrigger");
  tagged.setActive(true);
  walkTo({0, 0, 20});
  EXPECT_FALSE(player.dead);
  engine::GameObject& named = volume("DeathTrigger", {0, 0, 40});
  named.setTag("Water");
  named.setActive(true);
  walkTo({0, 0, 40});
  EXPECT_TRUE(player.dead);
}

TEST_F(Interactions, UsableVolumesOfferTheirItemWhileThePlayerStandsInThem) {
  auto& player = *s.object("Player").getComponent<shooter::FPSPlayer>();
  engine::GameObject& crate = volume("AmmoCrate", {0, 0, 20});
  crate.setTag("Usable");
  crate.setActive(true);
  walkTo({0, 0, 20});
  EXPECT_EQ(player.usableItem.get(), &crate);
  // The item is known as soon as the player is inside, but the button may need a further frame to
  // follow it.
  s.frames(1);
  EXPECT_TRUE(s.shown("TouchControls/Controls/Use"));  // the framework offers it, the controller shows it
  walkTo({0, 0, 0});
  EXPECT_EQ(player.usableItem.get(), nullptr);
  // Asks for the button's own switch, so a hidden parent could not make this pass.
  EXPECT_FALSE(s.object("TouchControls/Controls/Use").activeSelf());
}

TEST_F(Interactions, ButtonIconsFallBackToTheDefault) {
  auto icon = std::make_shared<engine::Sprite>();
  icon->setIdentity("bomb", "sprites/bomb.png");
  auto fallback = std::make_shared<engine::Sprite>();
  fallback->setIdentity("hand", "sprites/hand.png");

  auto& interact = *s.object("HUD/InteractButton").getComponent<torvane::UseButton>();
  interact.defaultUseImage = fallback;
  // With its target cleared, the component has to fall back to its own object before it can show a
  // picture.
  interact.spriteButton.reset();
  interact.ShowInteractImage(nullptr);
  EXPECT_EQ(interact.spriteButton.get(), &s.object("HUD/InteractButton"));
  EXPECT_EQ(s.object("HUD/InteractButton").getComponent<engine::Image>()->sprite, fallback);
  interact.ShowInteractImage(icon);
  EXPECT_EQ(s.object("HUD/InteractButton").getComponent<engine::Image>()->sprite, icon);

  auto& use = *s.object("TouchControls/Controls/Use").getComponent<torvane::UseButton>();
  use.defaultUseImage = fallback;
  // The flag picks where the picture goes: true writes it to the touch button's sprite, false to
  // the plain image on the same object.
  use.ShowUseImage(nullptr, true);
  EXPECT_EQ(s.object("TouchControls/Controls/Use").getComponent<touch::TouchButton>()->sprite, fallback);
  use.ShowUseImage(icon, false);
  EXPECT_EQ(s.object("TouchControls/Controls/Use").getComponent<engine::Image>()->sprite, icon);
}

TEST_F(Interactions, EveryCivilianReachingTheExtractionPointCounts) {
  // Three entries for two civilians: the one left over shows that an arrival ticks off a single
  // entry, not all that match.
  g().level[0].objectives = {"Civilian", "Civilian", "Civilian"};
  engine::GameObject& point = volume("Extraction", {0, 0, 30});
  point.addComponent<torvane::ExtractionPoint>();
  point.setActive(true);
  auto walker = [&](const std::string& name, const std::string& tag) -> engine::GameObject& {
    // The names differ from the objective on purpose, because it is the tag that is matched.
    engine::GameObject& o = e().createObject(name);
    o.setActive(false);
    o.setTag(tag);
    o.addComponent<engine::Rigidbody>()->isKinematic = true;
    o.addComponent<engine::CapsuleCollider>();
    o.transform().setPosition({0, 1, 10});
    o.setActive(true);
    return o;
  };
  engine::GameObject& first = walker("Anna", "Civilian");
  engine::GameObject& second = walker("Ben", "Civilian");
  engine::GameObject& soldier = walker("Sam", "Enemy");
  // The walkers spend two frames at z = 10, well outside the volume at z = 29 to 31, so the move
  // that follows is a real entry for all three at once.
  s.frames(2);
  for (engine::GameObject* o : {&first, &second, &soldier}) o->transform().setPosition({0, 1, 30});
  s.frames(3);
  EXPECT_EQ(g().level[0].objectives, (std::vector<std::string>{"Done", "Done", "Civilian"}));
  // The point stays in place after counting, unlike a one-shot trigger, so later arrivals can
  // still be counted.
  EXPECT_TRUE(point.activeSelf());
}
