// The scene behaviours that switch things, each on its occasion with its timing: the blinking
// beacon, clean-up counted from the first frame, self-deactivation on every switch-on, the
// switchboard called by a bound control, trigger volumes that arm another or swallow what enters,
// animations started on the first frame, and the test pieces.
#include <vector>

#include "PropsScene.h"
#include "engine/EventList.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/model/Model.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Rigidbody.h"
#include "props/DestroyObject.h"
#include "props/DisableObject.h"
#include "props/EdgeClimbTriggerActivate.h"
#include "props/EnableDisableObjects.h"
#include "props/LightBlink.h"
#include "props/OnTrigger.h"
#include "props/PlayAnimOnKeyUp.h"
#include "props/RandomAnimation.h"
#include "props/RunAnimation.h"
#include "props/TestVertexColors.h"

using namespace propstest;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

// Hands the box back so that a test can go on working with it, for instance to disable it and see
// whether something enables it again.
engine::BoxCollider& triggerVolume(GameObject& o, Vec3 size) {
  auto* box = o.addComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  return *box;
}

// A loose box that falls into whatever lies below it.
GameObject& fallingBox(PropsScene& s, const std::string& name, Vec3 at) {
  GameObject& o = s.object(name, at);
  o.addComponent<engine::Rigidbody>();
  o.addComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
  return o;
}

// The game times at which `light` flipped during `seconds`.
std::vector<double> flipsOf(PropsScene& s, GameObject& light, double seconds) {
  // Steps one frame at a time and compares the light with its state a frame earlier, so each time
  // noted is the game clock just after the frame that changed it. The frame count is cut to a
  // whole number: 2.2 s gives 132 frames.
  std::vector<double> flips;
  bool on = light.activeSelf();
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    s.frames(1);
    if (light.activeSelf() != on) flips.push_back(s.engine().time());
    on = light.activeSelf();
  }
  return flips;
}

}  // namespace

TEST(LightBlink, FlipsTheLightEveryHalfSecondOfGameTimeFromTheFirstFrame) {
  PropsScene s;
  GameObject& lamp = s.object("Lamp");
  s.object("Beacon").addComponent<torvane::LightBlink>()->light = &lamp;
  const std::vector<double> flips = flipsOf(s, lamp, 2.2);
  // The first flip comes at about 0.017 s and each later one 0.5 s to 0.517 s after the last. The
  // fifth is therefore due by about 2.08 s and the sixth not before 2.5 s, so 2.2 s holds exactly
  // five.
  ASSERT_EQ(flips.size(), 5u);
  EXPECT_NEAR(flips[0], 1.0 / 60, 1e-9);  // the first frame after the clock passed 0
  for (std::size_t i = 1; i < flips.size(); ++i) {
    EXPECT_GE(flips[i] - flips[i - 1], 0.5 - 1e-6);  // `next` is kept as a float
    // A flip can only happen on a frame, so a gap may run up to one frame over the half second.
    EXPECT_LE(flips[i] - flips[i - 1], 0.5 + 1.0 / 60 + 1e-9);
  }
  // Frames still run at time scale 0, but the game clock that the blinking goes by stands still.
  s.engine().setTimeScale(0);
  EXPECT_TRUE(flipsOf(s, lamp, 2).empty());  // paused: it stops
}

TEST(LightBlink, WithoutALightItDoesNothingAndKeepsItsTime) {
  PropsScene s;
  auto* blink = s.object("Beacon").addComponent<torvane::LightBlink>();
  s.seconds(2);
  // `next` would move on with a flip; still 0 after two seconds, it shows that the behaviour did
  // not touch its schedule while it had no light.
  EXPECT_EQ(blink->next, 0.f);
  EXPECT_EQ(s.errors(), "");
}

// Counted from its first frame, not from when it was made.
TEST(DestroyObject, TheObjectGoesItsTimeAfterItsFirstFrame) {
  PropsScene s;
  // Made switched off, it gets no frame of its own during the first 2 s. Were the 3 s counted from
  // here, it would be gone about 1 s after the switch-on; instead it lasts past 2.9 s and is gone
  // by 3.1 s.
  GameObject& debris = s.object("Debris", {0, 0, 0}, false);
  debris.addComponent<torvane::DestroyObject>()->destroyAfterTime = 3;
  // The reference turns false once the object is destroyed, so the test can ask about it without
  // touching `debris`, which is then no longer valid.
  const Ref<GameObject> alive(&debris);
  s.seconds(2);
  debris.setActive(true);
  s.seconds(2.9);
  EXPECT_TRUE(alive);
  s.seconds(0.2);
  EXPECT_FALSE(alive);
}

TEST(DisableObject, EachSwitchOnSwitchesItOffAgainItsTimeLater) {
  PropsScene s;
  GameObject& popUp = s.object("PopUp", {0, 0, 0}, false);
  popUp.addComponent<torvane::DisableObject>()->disableAfterTime = 2;
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE("shown " + std::to_string(shown + 1) + " times");
    popUp.setActive(true);
    // The limit of 2 s is 120 frames: this runs 117 of them, and the 6 that follow end at 123, so
    // the switch-off must fall in between.
    s.seconds(1.95);
    EXPECT_TRUE(popUp.activeSelf());
    s.seconds(0.1);
    EXPECT_FALSE(popUp.activeSelf());
    s.seconds(1);
  }
  // Switched off and on again within its time: the first switch-on's call still comes first.
  popUp.setActive(true);
  // The second switch-on comes 1 s after the first, and the check 1.05 s after that. At 2.05 s
  // only the first call, due at 2 s, can have come; the second is not due until 3 s.
  s.seconds(1);
  popUp.setActive(false);
  popUp.setActive(true);
  s.seconds(1.05);
  EXPECT_FALSE(popUp.activeSelf());
}

TEST(EnableDisableObjects, ABoundCallSwitchesOnThenOffInListOrderThenFiresItsEvent) {
  PropsScene s;
  GameObject& gateOpen = s.object("GateOpen", {0, 0, 0}, false);
  GameObject& gateShut = s.object("GateShut");
  GameObject& both = s.object("Both");
  // This object stands in both lists below, so its final state tells which list was worked through
  // last.
  both.setActive(false);
  auto* board = s.object("Switchboard").addComponent<torvane::EnableDisableObjects>();
  board->enableObjects = {&gateOpen, &both};
  board->disableObjects = {&gateShut, &both};
  std::vector<bool> seenByEvent;
  // The listener notes the states at the moment it is called, which shows that both lists were
  // done before the event fired and not just by the end of the test.
  board->runEvent.addListener([&] { seenByEvent = {gateOpen.activeSelf(), gateShut.activeSelf(), both.activeSelf()}; });
  // As a scene control calls it: by object, component and operation.
  engine::EventList control;
  control.add({&board->gameObject(), "EnableDisableObjects", "Execute", {}});
  control.invoke();
  EXPECT_TRUE(gateOpen.activeSelf());
  EXPECT_FALSE(gateShut.activeSelf());
  EXPECT_FALSE(both.activeSelf());  // on, then off
  EXPECT_EQ(seenByEvent, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(s.errors(), "");
}

TEST(EdgeClimbTriggerActivate, AnythingEnteringArmsTheOtherVolume) {
  PropsScene s;
  GameObject& ledge = s.object("Ledge", {0, 3, 0});
  engine::BoxCollider& climb = triggerVolume(ledge, {2, 1, 2});
  // The volume to be armed starts disabled and lies around x = 0, while the stone falls at x = 5.
  // The stone never touches it, so only the trigger at the wall foot can enable it.
  climb.setEnabled(false);
  GameObject& foot = s.object("WallFoot", {5, 0.5f, 0});
  triggerVolume(foot, {2, 1, 2});
  foot.addComponent<torvane::EdgeClimbTriggerActivate>()->triggerToActivate = &climb;
  s.seconds(0.5);
  EXPECT_FALSE(climb.enabled());
  fallingBox(s, "Stone", {5, 3, 0});
  s.seconds(1);
  EXPECT_TRUE(climb.enabled());
}

// Whatever enters the volume is switched off: the player, a loose prop, an arrow alike.
TEST(OnTrigger, WhateverEntersIsSwitchedOff) {
  PropsScene s;
  GameObject& pit = s.object("Pit", {0, 1, 0});
  // The volume reaches from -2 to 2 in x and z and from 0 to 2 in height. The crate and the arrow
  // start above it at x = 1 and x = -1, and the box at (8, 1, 8) stays clear of it.
  triggerVolume(pit, {4, 2, 4});
  pit.addComponent<torvane::OnTrigger>();
  GameObject& player = s.object("Player", {10, 0, 0});
  player.setTag("Player");
  player.addComponent<engine::CharacterController>()->center = {0, 1, 0};
  GameObject& crate = fallingBox(s, "Crate", {1, 5, 0});
  GameObject& arrow = s.copy("shooter/Arrow", {-1, 5, 0});
  GameObject& outside = fallingBox(s, "Outside", {8, 1, 8});
  // The player spends two frames outside first, so that the move on the next line counts as
  // entering.
  s.frames(2);
  player.transform().setPosition({0, 0, 0});
  s.seconds(2);
  for (GameObject* entered : {&player, &crate, &arrow}) EXPECT_FALSE(entered->activeSelf()) << entered->name();
  EXPECT_TRUE(outside.activeSelf());
}

TEST(PlayAnimOnKeyUp, TheSpaceKeysReleaseShowsTheEffectUntilItsParticlesAreSpent) {
  PropsScene s;
  GameObject& effect = s.object("Projectile", {0, 1, 0}, false);
  auto* particles = effect.addComponent<engine::ParticleSystem>();
  // A looping system would go on emitting and its particles would never be spent, so the effect
  // would never be hidden.
  particles->loop = false;
  particles->duration = 0.3f;
  particles->startLifetime = 0.5f;
  particles->emissionRate = 30;
  auto* piece = s.object("Launcher").addComponent<torvane::PlayAnimOnKeyUp>();
  piece->mainProjectile = &effect;
  piece->mainParticleSystem = particles;
  s.engine().input().queueKey(engine::Key::Space, true);
  s.frames(2);
  EXPECT_FALSE(effect.activeSelf());  // pressing is not enough
  s.engine().input().queueKey(engine::Key::Space, false);
  s.frames(1);
  EXPECT_TRUE(effect.activeSelf());
  // Emission ended at 0.3 s, but particles born near its end live until about 0.8 s. The effect
  // must still be on here, so it waits for the particles and not just for the emission.
  s.seconds(0.6);
  EXPECT_TRUE(effect.activeSelf());
  s.seconds(0.4);  // 0.3 s of emission and 0.5 s of life
  EXPECT_FALSE(effect.activeSelf());
}

// Both start the state named like their clip on the first frame (not before).
TEST(AnimationStarters, TheStateNamedLikeTheClipPlaysFromTheFirstFrame) {
  PropsScene s;
  for (const char* clip : {"Idle", "Wave"})
    s.content().write(std::string("rigs/") + clip + ".json", R"({"length": 1, "loop": true, "tracks": []})");
  // The entry state is Idle, so finding Wave later proves that a starter changed it and that the
  // animator did not get there by itself.
  s.content().write("rigs/Guard.json", R"({"entry": "Idle", "states": [{"name": "Idle", "clip": "rigs/Idle.json"},
    {"name": "Wave", "clip": "rigs/Wave.json"}]})");
  const auto wave = s.engine().assets().load<engine::AnimationClip>("rigs/Wave.json");
  const auto controller = engine::AnimatorController::load(s.engine(), "rigs/Guard.json");
  for (bool randomAnimation : {true, false}) {
    SCOPED_TRACE(randomAnimation ? "RandomAnimation" : "RunAnimation");
    GameObject& guard = s.object("Guard");
    auto* animator = guard.addComponent<engine::Animator>();
    animator->setController(controller);
    torvane::RandomAnimation* random = nullptr;
    if (randomAnimation) {
      // Stays null in the RunAnimation pass, which skips the animator check further down.
      random = guard.addComponent<torvane::RandomAnimation>();
      random->playAnim = wave;
    } else {
      guard.addComponent<torvane::RunAnimation>()->defaultAnimation = wave;
    }
    EXPECT_TRUE(animator->currentState().isName("Idle"));
    s.frames(1);
    EXPECT_TRUE(animator->currentState().isName("Wave"));
    if (random) {
      // The test never sets this field, so the behaviour must have found the animator on its own
      // object.
      EXPECT_EQ(random->animator.get(), animator);
    }
  }
  EXPECT_EQ(s.errors(), "");
}

TEST(AnimationStarters, WithoutAClipTheErrorIsLoggedAndNothingElseHappens) {
  PropsScene s;
  // Neither starter is given a clip, here or on the next object. Two frames then pass, and each
  // must have logged an error that carries its own name.
  s.object("A").addComponent<torvane::RunAnimation>();
  s.object("B").addComponent<engine::Animator>();
  s.engine().findObjectOfType<engine::Animator>()->gameObject().addComponent<torvane::RandomAnimation>();
  s.frames(2);
  EXPECT_NE(s.errors().find("RunAnimation"), std::string::npos);
  EXPECT_NE(s.errors().find("RandomAnimation"), std::string::npos);
}

TEST(TestVertexColors, EveryVertexOfItsOwnCopyTurnsBlue) {
  PropsScene s;
  const auto crate = s.engine().assets().load<engine::Model>("models/props/crate.glb");
  auto* painted = s.object("Painted").addComponent<engine::ModelRenderer>();
  painted->model = crate;
  painted->gameObject().addComponent<torvane::TestVertexColors>();
  auto* plain = s.object("Plain").addComponent<engine::ModelRenderer>();
  plain->model = crate;
  s.frames(1);
  // The renderer must have swapped the shared model for another one. The test stops here if not,
  // since the checks below would then look at the shared model itself.
  ASSERT_NE(painted->model, crate);
  int vertices = 0;
  for (const auto& mesh : painted->model->meshes)
    for (const auto& primitive : mesh.primitives)
      for (const auto& v : primitive.vertices) {
        EXPECT_EQ(v.colour, (engine::Color{0, 0, 1, 1}));
        ++vertices;
      }
  // Without this count the loops above would pass even if the copy had no vertices at all.
  EXPECT_GT(vertices, 0);
  EXPECT_EQ(plain->model, crate);
  // The other renderer still uses the loaded model, and that model has kept its colour; painting
  // it directly would have turned every user of the crate blue.
  EXPECT_NE(crate->meshes.front().primitives.front().vertices.front().colour, (engine::Color{0, 0, 1, 1}));
}
