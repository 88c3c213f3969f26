// Animation clips played by animator states: keyed tracks at exact times, stepped keys, events once
// per pass of a loop, blends across transitions with a duration, and bad clip files.
#include <gtest/gtest.h>

#include <memory>

#include "TempContentDir.h"
#include "TestComponents.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace tracktest {

// What the clips animate besides transforms: a number, an on/off value, a colour; and the events.
class TrackProbe : public Behaviour {
  // The macro ties the class to its type name, and the clips below find the component by that name
  // in their "component" entries.
  TORVANE_COMPONENT(TrackProbe, Behaviour)
 public:
  float level = 0;
  bool lit = false;
  Color tint;
  // Registered as "label", so a clip can name the field; the file test at the end relies on it
  // being refused for its string type.
  std::string name_;  // not animatable: a text
  std::vector<double> bells;
  // Notes the engine's clock rather than a plain count, so a test can check when an event fired as
  // well as how often.
  void Bell() { bells.push_back(engine().time()); }
  // Clips reach fields and operations through the names given here, not through the C++ member
  // names. Renaming "level", "lit", "tint" or "Bell" means changing the JSON below as well.
  static void reflect(TypeBuilder<TrackProbe>& t) {
    t.field("level", &TrackProbe::level).field("lit", &TrackProbe::lit).field("tint", &TrackProbe::tint);
    t.field("label", &TrackProbe::name_);
    t.op("Bell", &TrackProbe::Bell);
  }
};
TORVANE_DEFINE_TYPE(TrackProbe)

}  // namespace tracktest

// Must run before a controller that names TrackProbe is parsed, because an unregistered component
// type is refused while the clip is read.
void enginetest::registerAnimationTrackTestTypes() { TypeRegistry::instance().add<tracktest::TrackProbe>(); }

namespace tracktest {

// Door: opens its lid over 1 s, switches a glow on at 0.5 s, steps its level 0 → 2 at 0.5 s then
// ramps to 5 at 1 s. Swing: a loop of 1 s that rings at 0.5 s. Two poses blend into each other.
constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Swap", "type": "trigger"}],
  "entry": "Open",
  "states": [
    {"name": "Open", "clip": {"length": 1, "tracks": [
      {"path": "Lid", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]},
      {"path": "Lid/Glow", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
      {"component": "TrackProbe", "field": "level", "interpolation": "Stepped", "keys": [
        {"time": 0, "value": 0}, {"time": 0.5, "value": 2, "interpolation": "Linear"}, {"time": 1, "value": 5}]}]}},
    {"name": "Swing", "clip": {"length": 1, "loop": true,
      "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}],
      "events": [{"time": 0.5, "function": "Bell"}]}},
    {"name": "Low", "clip": {"length": 1, "loop": true, "tracks": [
      {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]},
      {"component": "TrackProbe", "field": "tint", "keys": [{"time": 0, "value": [0, 0, 0, 1]}]},
      {"component": "TrackProbe", "field": "lit", "keys": [{"time": 0, "value": false}]}]}},
    {"name": "High", "clip": {"length": 1, "loop": true, "tracks": [
      {"property": "position", "keys": [{"time": 0, "value": [0, 10, 0]}]},
      {"component": "TrackProbe", "field": "level", "keys": [{"time": 0, "value": 8}]},
      {"component": "TrackProbe", "field": "lit", "keys": [{"time": 0, "value": true}]}]}}
  ],
  "transitions": [
    {"from": "Low", "to": "High", "trigger": "Go", "duration": 0.5},
    {"from": "High", "to": "Low", "trigger": "Swap"}
  ]
})";

// Tells which states were entered and left, in order.
struct Journal : StateMachineBehaviour {
  // One Journal is attached to several states at once, so this single list also shows the order of
  // calls between different states.
  std::vector<std::string> log;
  void onStateEnter(Animator&, const AnimatorStateInfo& s) override { log.push_back("enter " + s.name); }
  void onStateExit(Animator&, const AnimatorStateInfo& s) override { log.push_back("exit " + s.name); }
};

// Each test gets a fresh engine with a Door, its child Lid and the Lid's child Glow. Door carries
// both the probe and the animator, so tracks without a "path" and the Bell events land on Door
// itself.
class AnimationTrackTest : public ::testing::Test {
 protected:
  AnimationTrackTest() {
    GameObject& door = game.createObject("Door");
    // The nesting has to match the clip paths, which are followed downwards from the animator's
    // object: "Lid" is a child of Door and "Lid/Glow" a child of that.
    lid = &game.createObject("Lid", &door.transform());
    glow = &game.createObject("Glow", &lid->transform());
    probe = door.addComponent<TrackProbe>();
    animator = door.addComponent<Animator>();
    // Setting the controller starts the entry state, Open, at time 0. Tests that don't call Play
    // count their frames from here.
    animator->setController(AnimatorController::parse(std::string(kController), "door.json"));
  }
  Vec3 lidAt() const { return lid->transform().localPosition(); }
  Vec3 doorAt() const { return animator->transform().localPosition(); }

  // The pointers below refer to objects made in this engine and hold only as long as those objects
  // do, so a test that destroys one must stop using its pointer.
  Engine game;
  GameObject* lid = nullptr;
  GameObject* glow = nullptr;
  TrackProbe* probe = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimationTrackTest, TracksTakeTheirKeyedValuesAtExactTimes) {
  // One row gives the total frames since the start and what the three tracks of Open must show
  // then.
  struct Moment {
    int frames;  // since the state began, 1/60 s each
    float lidY;
    bool glowOn;
    float level;
  };
  // At frame 45 the clip is at 0.75 s. The lid is at 2 * 0.75 = 1.5. The level track is stepped,
  // but its key at 0.5 s is marked Linear for the stretch that follows, so it reads 2 + (5 - 2) *
  // 0.25 / 0.5 = 3.5.
  const Moment moments[] = {
      {15, 0.5f, false, 0},  // before the stepped key the level holds
      {30, 1.0f, true, 2},   // at 0.5 s exactly: the step and the switch are taken
      {45, 1.5f, true, 3.5f},
      {60, 2.0f, true, 5},
      {90, 2.0f, true, 5},  // after the last key a clip that plays once holds its end
  };
  // Turns the running totals into steps: after the row for 15 frames, the row for 30 runs only 15
  // more. The rows must therefore stay in rising order.
  int played = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.frames);
    game.runFrames(m.frames - played);
    played = m.frames;
    EXPECT_NEAR(lidAt().y, m.lidY, 1e-4f);
    EXPECT_EQ(glow->activeSelf(), m.glowOn);
    EXPECT_NEAR(probe->level, m.level, 1e-4f);
  }
}

TEST_F(AnimationTrackTest, LoopsWrapTheirTracksAndFireEachEventOncePerPass) {
  // Play leaves the entry state at once and starts Swing at time 0, before the engine has run a
  // frame, so clip time and engine time agree throughout this test.
  animator->Play("Swing");
  // A quarter of the 1 s loop gives 360 * 0.25 = 90 degrees. Keys of 0 and 360 degrees are the
  // same orientation, so the turn appears only when the angles themselves are interpolated.
  game.runFrames(15);
  EXPECT_NEAR(animator->transform().localEulerAngles().y, 90, 1e-2f);
  game.runFrames(60);  // 1.25 s: a quarter into the second pass
  EXPECT_NEAR(animator->transform().localEulerAngles().y, 90, 1e-2f);
  game.runFrames(75);  // 2.5 s
  // Stops the test on a wrong count, since the loop below indexes three entries. The events fall
  // at 0.5, 1.5 and 2.5 s, the last one on the final frame run.
  ASSERT_EQ(probe->bells.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(probe->bells[i], 0.5 + static_cast<double>(i), 1e-9);
}

TEST_F(AnimationTrackTest, ATransitionWithADurationBlendsBothStatesByARisingWeight) {
  auto journal = std::make_shared<Journal>();
  // Attached before Play, so that entering Low is recorded. Open has no journal, which is why
  // leaving it doesn't show up in the log.
  animator->addStateBehaviour("Low", journal);
  animator->addStateBehaviour("High", journal);
  probe->level = 3;  // only High animates the level: it blends in from here
  probe->tint = {1, 1, 1, 1};
  animator->Play("Low");
  // Lets Low write its tracks once, replacing the white tint with black before the transition
  // begins.
  game.runFrames(1);
  EXPECT_EQ(probe->tint, (Color{0, 0, 0, 1}));
  animator->SetTrigger("Go");
  game.runFrames(1);  // the transition is taken: the blend starts at weight 0
  ASSERT_TRUE(animator->isInTransition());
  EXPECT_EQ(journal->log, (std::vector<std::string>{"enter Low", "enter High"}));

  // After 14 frames the weight is (14 / 60) / 0.5, about 0.47, so the on/off value is still the
  // one from Low.
  game.runFrames(14);
  EXPECT_FALSE(probe->lit);
  game.runFrames(1);  // 0.25 s of 0.5 s
  const AnimatorTransitionInfo t = animator->transitionInfo();
  EXPECT_TRUE(t.from.isName("Low"));
  EXPECT_TRUE(t.to.isName("High"));
  EXPECT_TRUE(animator->currentState().isName("Low")) << "the state being left stays current";
  EXPECT_NEAR(t.weight, 0.5f, 1e-4f);
  EXPECT_NEAR(t.duration, 0.5f, 1e-6f);
  // Both states key the position, so half weight lies midway between 0 and 10. The level has no
  // track in Low and goes from the 3 set above towards High's 8: 3 + 5 * 0.5 = 5.5.
  EXPECT_NEAR(doorAt().y, 5, 1e-3f);
  EXPECT_NEAR(probe->level, 5.5f, 1e-3f) << "blended from the value it had when the transition began";
  // The tint was already black when the transition began, so both ends of its blend are black. A
  // blend back to the white set before Play would show grey here.
  EXPECT_EQ(probe->tint, (Color{0, 0, 0, 1})) << "only Low animates the tint: it blends towards its start value";
  game.runFrames(1);
  EXPECT_TRUE(probe->lit) << "on/off values switch at half way";

  // Completes the 30 frames of the 0.5 s blend. Only now does High become the current state and
  // Low get its exit call, although High was entered when the blend began.
  game.runFrames(14);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_TRUE(animator->currentState().isName("High"));
  EXPECT_TRUE(animator->nextState().name.empty());
  EXPECT_EQ(animator->transitionInfo().weight, 0);
  EXPECT_NEAR(doorAt().y, 10, 1e-4f);
  EXPECT_EQ(journal->log, (std::vector<std::string>{"enter Low", "enter High", "exit Low"}));

  animator->SetTrigger("Swap");  // no duration: a switch
  // A single frame is enough to take the transition and show Low's position, as there is no blend
  // to run through.
  game.runFrames(1);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(doorAt().y, 0, 1e-4f);
}

TEST_F(AnimationTrackTest, CrossFadeFromCodeBlendsAndPlayCutsABlendShort) {
  auto journal = std::make_shared<Journal>();
  animator->addStateBehaviour("Low", journal);
  animator->addStateBehaviour("High", journal);
  animator->Play("Low");
  // Starts the fade during the call, without waiting for a frame, and High is entered at that
  // moment.
  animator->CrossFade("High", 1);
  EXPECT_TRUE(animator->isInTransition());
  // Asking again for the state already being faded to must not enter it a second time, so the
  // journal below holds just one "enter High".
  animator->CrossFade("High", 1);
  game.runFrames(30);
  EXPECT_NEAR(animator->transitionInfo().weight, 0.5f, 1e-4f) << "a fade to the state being faded to goes on";
  EXPECT_NEAR(doorAt().y, 5, 1e-3f);

  // Play ends the fade half way and drops both of its states during the call. The target state is
  // told first, then the one that was being left.
  animator->Play("Swing");
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_TRUE(animator->currentState().isName("Swing"));
  EXPECT_EQ(journal->log, (std::vector<std::string>{"enter Low", "enter High", "exit High", "exit Low"}))
      << "both states of the cut blend are left";
}

TEST_F(AnimationTrackTest, ATrackWhoseObjectIsMissingIsSkippedAndToldOnce) {
  // From here on lid must not be used. The frame that follows runs before Rebind looks for the
  // tracks' objects again.
  game.destroy(*lid);
  game.runFrames(1);
  animator->Rebind();
  // Rebind starts the state over, so 40 frames put the clip at 0.667 s and the level at 2 + 3 *
  // 0.167 / 0.5 = 3. Counting the earlier frame as well would give 3.1.
  game.runFrames(40);
  EXPECT_NEAR(probe->level, 3, 1e-3f) << "the other tracks play on";
  // A second Rebind meets the same missing object again, and the count below must still be 1.
  animator->Rebind();
  game.runFrames(1);
  int told = 0;
  // Compares the whole text, so a message about a different track or object doesn't count.
  for (const LogLine& line : game.log().lines())
    if (line.text == "Animator on 'Door': clip 'Open', track 0 (Lid.position): no object 'Lid' below 'Door'")
      ++told;
  EXPECT_EQ(told, 1);
}

TEST(AnimationClipFile, BadClipsAreRefusedWithTheTrackNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each row holds one fault and the part of the message that must name it. Misspelt keys such as
  // "levle" and "lenght" are those faults, so don't correct them. Rows without a "length" must
  // still be refused for the fault given. The value 1e300 fits a double but not a float, whose
  // largest value is about 3.4e38.
  const Case cases[] = {
      {R"({"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
       "track 0: unknown property \"colour\""},
      {R"({"tracks": [{"property": "position", "keys": []}]})", "track 0 (position): needs a non-empty \"keys\""},
      {R"({"tracks": [{"path": "Lid", "property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]},
                                                                  {"time": 0.5, "value": [2, 2, 2]}]}]})",
       "track 0 (Lid.scale), key 1: keys must be in time order"},
      {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [1, 1]}]}]})",
       "track 0 (position), key 0: \"value\": expected [x, y, z]"},
      {R"({"tracks": [{"property": "active", "keys": [{"time": -1, "value": true}]}]})",
       "track 0 (active), key 0: \"time\" must be 0 or more seconds"},
      {R"({"tracks": [{"component": "NoSuchThing", "field": "level", "keys": [{"time": 0, "value": 1}]}]})",
       "track 0: unknown component type \"NoSuchThing\""},
      {R"({"tracks": [{"component": "TrackProbe", "field": "levle", "keys": [{"time": 0, "value": 1}]}]})",
       "track 0: TrackProbe has no field \"levle\""},
      {R"({"tracks": [{"component": "TrackProbe", "field": "label", "keys": [{"time": 0, "value": "x"}]}]})",
       "the field TrackProbe.label is string"},
      {R"({"tracks": [{"component": "RectTransform", "field": "enabled", "keys": [{"time": 0, "value": true}]}]})",
       "RectTransform cannot be switched off"},
      {R"({"tracks": [{"property": "position", "component": "TrackProbe", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
       "track 0: needs either a \"property\""},
      {R"({"tracks": [{"property": "position", "interpolation": "Smooth", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
       "\"interpolation\" must be \"Linear\" or \"Stepped\""},
      {R"({"tracks": [{"component": "TrackProbe", "field": "level", "keys": [{"time": 0, "value": 1e300}]}]})",
       "beyond the range of a float"},
      {R"({"events": [{"time": 1, "function": ""}]})", "event 0: needs a \"function\" text"},
      {R"({"length": 0})", "\"length\" must be more than 0"},
      {R"({"lenght": 2})", "unknown key \"lenght\""},
      {R"([1, 2])", "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AnimationClip::parse(std::string(c.json), "animations/bad.json");
      // Reached only when parse accepts the clip. It marks the test as failed but lets the
      // remaining rows run.
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      const std::string message = e.what();
      // rfind with start position 0 can match only at the beginning, so the message must open with
      // the file name handed to parse.
      EXPECT_EQ(message.rfind("animations/bad.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
  }
}

TEST(AnimationClipFile, ClipFilesAreNamedFromControllersAndCheckedWithThem) {
  torvane_test::TempContentDir content;
  content.write("animations/rise.json", R"({"length": 2, "tracks": [
      {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 4, 0]}]}],
      "events": [{"time": 1, "function": "Bell"}]})");
  content.write("animations/broken.json", R"({"tracks": [{"property": "position", "keys": [{"time": 0}]}]})");
  // The state adds an event of its own at 0.5 s to the one the clip file has at 1 s, and gives no
  // length.
  content.write("animators/lift.json", R"({"states": [{"name": "Up", "clip": "animations/rise.json",
      "events": [{"time": 0.5, "function": "Bell"}]}]})");
  content.write("animators/bad.json", R"({"states": [{"name": "Up", "clip": "animations/broken.json"}]})");
  content.write("scenes/Lift.json", R"({"objects": [{"id": "l", "name": "Lift", "components": [
      {"type": "TrackProbe"}, {"type": "Animator", "fields": {"controller": "animators/lift.json"}}]}]})");
  content.write("scenes/Bad.json", R"({"objects": [{"id": "l", "name": "Lift", "components": [
      {"type": "Animator", "fields": {"controller": "animators/bad.json"}}]}]})");
  Engine game(EngineOptions{content.path(), content.path() + "/data"});
  ASSERT_TRUE(game.loadSceneNow("Lift"));
  // One second is half of the 2 s clip, so the lift has risen 4 * 1 / 2 = 2, and the events at 0.5
  // s and 1 s have both fired.
  game.runFrames(60);
  GameObject* lift = game.find("Lift");
  Animator* a = lift->getComponent<Animator>();
  EXPECT_FLOAT_EQ(a->currentState().length, 2) << "the state takes the clip's length";
  EXPECT_EQ(a->currentState().clip, "rise");
  EXPECT_NEAR(lift->transform().localPosition().y, 2, 1e-4f);
  EXPECT_EQ(lift->getComponent<TrackProbe>()->bells.size(), 2u) << "the state's events and the clip's";

  // The fault sits two files below the scene, in a clip named by a controller, yet the scene load
  // itself must fail and the message must name the clip file.
  EXPECT_FALSE(game.loadSceneNow("Bad"));
  const std::string error = game.log().lines().back().text;
  EXPECT_NE(error.find("content/animations/broken.json: track 0 (position), key 0: needs a \"value\""),
            std::string::npos)
      << error;
}

}  // namespace tracktest
