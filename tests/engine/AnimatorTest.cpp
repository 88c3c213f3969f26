// Animator controllers: parameters, triggers, transitions, Play by name, state behaviours,
// animation events and IK goals, on the headless game clock.
#include <gtest/gtest.h>

#include <memory>

#include "TempContentDir.h"
#include "TestComponents.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace animtest {

// Receives the door controller's animation events.
class AnimEventProbe : public Behaviour {
  TORVANE_COMPONENT(AnimEventProbe, Behaviour)
 public:
  // Calls are kept as text in order of arrival, so one comparison checks which operations ran,
  // with which argument and in what sequence.
  std::vector<std::string> heard;
  void Creak() { heard.push_back("Creak"); }
  void Knock(int times) { heard.push_back("Knock " + std::to_string(times)); }
  // Events find their operation by the name registered here. "Nobody", used by the Mute state, is
  // left unregistered, and the test of missing receivers depends on that.
  static void reflect(TypeBuilder<AnimEventProbe>& t) {
    t.op("Creak", &AnimEventProbe::Creak).op("Knock", &AnimEventProbe::Knock);
  }
};
TORVANE_DEFINE_TYPE(AnimEventProbe)

// Pins the right hand to a point while enabled.
class AnimHandPin : public Behaviour, public AnimatorIKListener {
  TORVANE_COMPONENT(AnimHandPin, Behaviour)
 public:
  Vec3 point{1, 2, 3};
  // Sets both the goal and its weight on each call, because a weight set in one frame doesn't
  // carry on once the calls stop.
  void onAnimatorIK(Animator& animator, int layer) override {
    animator.SetIKPosition(AvatarIKGoal::RightHand, point);
    animator.SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
  }
};
TORVANE_DEFINE_TYPE(AnimHandPin)

std::vector<std::string>* g_stateLog = nullptr;

// Named in controller files; logs the states it is told about with its own tag.
class AnimStateLogger : public StateMachineBehaviour {
 public:
  // Shows up in the log if the "fields" of the controller file were not applied; with them applied
  // the tag reads "door".
  std::string tag = "?";
  static void reflect(RecordBuilder<AnimStateLogger>& r) { r.field("tag", &AnimStateLogger::tag); }
  // Writes through g_stateLog, which is set only while an AnimatorTest fixture exists. A test
  // outside that fixture may load kDoor but must not enter Closing, the state that carries this
  // logger.
  void onStateEnter(Animator&, const AnimatorStateInfo& s) override { g_stateLog->push_back(tag + " enter " + s.name); }
  void onStateExit(Animator&, const AnimatorStateInfo& s) override { g_stateLog->push_back(tag + " exit " + s.name); }
};

}  // namespace animtest

// Must run before kDoor is parsed. Components register under their own type name, while a state
// behaviour gets the text that controller files use as its "type".
void enginetest::registerAnimatorTestTypes() {
  TypeRegistry::instance().add<animtest::AnimEventProbe>();
  TypeRegistry::instance().add<animtest::AnimHandPin>();
  StateBehaviourTypes::add<animtest::AnimStateLogger>("AnimStateLogger");
}

namespace animtest {

// Attached in code.
struct ExitRecorder : StateMachineBehaviour {
  std::vector<std::string> log;
  void onStateEnter(Animator&, const AnimatorStateInfo& s) override { log.push_back("enter " + s.name); }
  void onStateExit(Animator&, const AnimatorStateInfo& s) override { log.push_back("exit " + s.name); }
};

// Idle and Walk switch on movementX around 0.5. Close leads to Closing from any state except
// Closing itself, and Closing moves on to Closed after one full play (exitTime 1, 0.5 s). Chat,
// Mute and Closed are not left by a transition unless Close is set. The scene file test at the end
// writes this same text to a file.
constexpr const char* kDoor = R"({
  "parameters": [
    {"name": "movementX", "type": "float"},
    {"name": "Close", "type": "trigger"},
    {"name": "locked", "type": "bool", "default": true},
    {"name": "stage", "type": "int", "default": 2}
  ],
  "entry": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 1, "loop": true, "events": [{"time": 0, "function": "Knock", "argument": 3},
                                                          {"time": 0.5, "function": "Creak"}]},
    {"name": "Closing", "length": 0.5, "behaviours": [{"type": "AnimStateLogger", "fields": {"tag": "door"}}]},
    {"name": "Closed", "length": 2},
    {"name": "Chat", "length": 2, "loop": true},
    {"name": "Mute", "length": 1, "events": [{"time": 0.5, "function": "Nobody"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "movementX", "mode": "Greater", "threshold": 0.5}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "movementX", "mode": "Less", "threshold": 0.5}]},
    {"from": "Any", "to": "Closing", "trigger": "Close", "canTransitionToSelf": false},
    {"from": "Closing", "to": "Closed", "exitTime": 1}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The log pointer is set before a test can make an animator. The controller is parsed once and
  // shared by all animators of the test.
  AnimatorTest() {
    g_stateLog = &stateLog;
    controller = AnimatorController::parse(std::string(kDoor), "door.json");
  }
  // Runs before the members are destroyed, so the global doesn't keep pointing at a stateLog that
  // is gone.
  ~AnimatorTest() override { g_stateLog = nullptr; }

  // Makes an object with a probe and an animator playing the shared controller from Idle. Each
  // call also points probe at the newest object, so a test with two animators that needs the first
  // probe must save it before the second call.
  Animator& animator(const std::string& name = "Door") {
    GameObject& o = game.createObject(name);
    probe = o.addComponent<AnimEventProbe>();
    auto* a = o.addComponent<Animator>();
    a->setController(controller);
    return *a;
  }

  Engine game;
  std::shared_ptr<const AnimatorController> controller;
  std::vector<std::string> stateLog;
  AnimEventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndKeepTheirDeclaredTypes) {
  Animator& a = animator();
  EXPECT_TRUE(a.currentState().isName("Idle"));
  EXPECT_TRUE(a.GetBool("locked"));
  EXPECT_EQ(a.GetInteger("stage"), 2);
  a.SetFloat("movementX", 1);
  // Parameters are only stored when set; the step in this frame compares 1 with the threshold 0.5
  // and moves to Walk. Setting 0 below takes the way back.
  game.runFrames(1);
  EXPECT_TRUE(a.currentState().isName("Walk"));
  a.SetFloat("movementX", 0);
  game.runFrames(1);
  EXPECT_TRUE(a.currentState().isName("Idle"));

  // The parameter was declared as int, so the fraction is cut off: 3.7 becomes 3, where rounding
  // would give 4.
  a.SetFloat("stage", 3.7f);
  EXPECT_EQ(a.GetInteger("stage"), 3) << "an int parameter stays whole";
  // Setting an unknown name from code creates the parameter. A controller file is stricter and
  // must declare each one its transitions use.
  a.SetFloat("undeclared", 0.25f);
  EXPECT_TRUE(a.hasParameter("undeclared"));
  EXPECT_FLOAT_EQ(a.GetFloat("undeclared"), 0.25f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  Animator& a = animator();
  a.SetTrigger("Close");
  EXPECT_TRUE(a.GetBool("Close"));
  EXPECT_TRUE(a.currentState().isName("Idle")) << "transitions are taken when the animator steps";
  // The step that takes the transition also clears the trigger, so Close can't fire a second time
  // by itself.
  game.runFrames(1);
  EXPECT_TRUE(a.currentState().isName("Closing"));
  EXPECT_FALSE(a.GetBool("Close"));
  // These 29 frames last 0.483 s, just short of Closing's 0.5 s. Two more bring it to 0.517 s, so
  // the test doesn't hang on the exact frame of the switch.
  game.runFrames(29);  // 0.5 s: the state has played once, its exit time
  EXPECT_TRUE(a.currentState().isName("Closing"));
  game.runFrames(2);
  EXPECT_TRUE(a.currentState().isName("Closed"));

  a.SetTrigger("Close");
  // The reset comes before a step has seen the trigger. Without it the transition from Any would
  // take Closed back to Closing.
  a.ResetTrigger("Close");
  game.runFrames(1);
  EXPECT_TRUE(a.currentState().isName("Closed"));
}

TEST_F(AnimatorTest, PlayByNameSwitchesStatesAndReportsNormalisedTime) {
  Animator& a = animator();
  a.Play("Chat");
  const AnimatorStateInfo chat = a.currentState();
  EXPECT_TRUE(chat.isName("Chat"));
  // The layer name in front of the state name is accepted as well as the bare name.
  EXPECT_TRUE(chat.isName("Base Layer.Chat"));
  EXPECT_FALSE(chat.isName("Idle"));
  EXPECT_FLOAT_EQ(chat.length, 2);
  game.runFrames(30);
  // Normalised time counts in lengths of the state: 30 frames are 0.5 s, a quarter of Chat's 2 s.
  EXPECT_NEAR(a.currentState().normalizedTime, 0.25f, 1e-4f);
  a.Play("Chat");
  EXPECT_NEAR(a.currentState().normalizedTime, 0.25f, 1e-4f) << "playing the playing state goes on";
  // Giving a start time, here 0 on layer 0, restarts a state that is already playing, unlike the
  // call without one above.
  a.Play("Chat", 0, 0);
  EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0);
  // 150 frames are 2.5 s, or 1.25 lengths. The whole part is the number of loops done and the
  // fraction is the place in the current one.
  game.runFrames(150);
  EXPECT_NEAR(a.currentState().normalizedTime, 1.25f, 1e-4f) << "a looping state counts its loops";

  // An unknown state name leaves the playing state alone and is reported in the log instead of
  // being thrown.
  a.Play("Dance");
  EXPECT_TRUE(a.currentState().isName("Chat"));
  EXPECT_TRUE(game.log().contains("Animator on 'Door': no state 'Dance' on layer 0", LogLevel::Error));
}

TEST_F(AnimatorTest, StateBehavioursAreToldWhenTheirStateIsLeft) {
  Animator& a = animator();
  auto recorder = std::make_shared<ExitRecorder>();
  a.addStateBehaviour("Chat", recorder);
  a.Play("Chat");
  // No frame runs in between: Play tells the state being left during the call itself.
  a.Play("Idle");
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"enter Chat", "exit Chat"}));

  // Behaviours named in the controller file: made per animator, with their fields.
  Animator& other = animator("Gate");
  a.SetTrigger("Close");
  other.SetTrigger("Close");
  // Enough frames to enter Closing, play its 0.5 s and leave. Both animators step in the same
  // frames and write to one log, so the two entries come before the two exits.
  game.runFrames(32);
  EXPECT_EQ(stateLog, (std::vector<std::string>{"door enter Closing", "door enter Closing", "door exit Closing",
                                                "door exit Closing"}));
}

TEST_F(AnimatorTest, AnimationEventsCallOperationsAsTheStateTimePassesThem) {
  Animator& a = animator();
  // Without this the walking state would fall back to Idle, as a movementX of 0 is below the
  // threshold.
  a.SetFloat("movementX", 1);  // stays walking
  a.Play("Walk");
  game.runFrames(1);
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"Knock 3"})) << "an event at 0 comes on entry";
  // Together with the first frame this makes 120 frames, or 2 s. Knock comes at 0, 1 and 2 s and
  // Creak at 0.5 and 1.5 s, so the list ends with the opening event of the third pass.
  game.runFrames(119);  // two loops of a 1 s state
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"Knock 3", "Creak", "Knock 3", "Creak", "Knock 3"}));

  game.setTimeScale(0);
  game.runFrames(120);
  EXPECT_EQ(probe->heard.size(), 5u) << "a standing clock passes no events";

  game.setTimeScale(1);
  a.Play("Mute");
  // 31 frames carry Mute past its event at 0.5 s. The operation doesn't exist on the object, which
  // must end in a logged error.
  game.runFrames(31);
  EXPECT_TRUE(
      game.log().contains("AnimationEvent 'Nobody' of state 'Mute' on 'Door' has no receiver", LogLevel::Error));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorsStandStillAndStartOverFromTheEntryState) {
  Animator& a = animator();
  a.SetFloat("movementX", 1);
  // One frame takes the transition to Walk and the other 30 move it on, so the time kept in
  // "before" is not simply zero.
  game.runFrames(31);
  ASSERT_TRUE(a.currentState().isName("Walk"));
  a.setEnabled(false);
  const float before = a.currentState().normalizedTime;
  game.runFrames(30);
  EXPECT_FLOAT_EQ(a.currentState().normalizedTime, before);
  a.Play("Chat");
  EXPECT_TRUE(a.currentState().isName("Walk")) << "a Play while switched off is ignored";

  // Switching on again starts from the entry state and puts parameters back to their defaults, so
  // movementX is 0 and Idle is not left at once.
  a.setEnabled(true);
  EXPECT_TRUE(a.currentState().isName("Idle"));
  EXPECT_FLOAT_EQ(a.GetFloat("movementX"), 0);

  // With this set, the same round of off and on keeps Chat. Here the whole object is switched off
  // rather than just the component.
  a.keepStateOnDisable = true;
  a.Play("Chat");
  a.gameObject().setActive(false);
  a.gameObject().setActive(true);
  EXPECT_TRUE(a.currentState().isName("Chat"));
}

TEST_F(AnimatorTest, CopiesOfAnObjectWithAControllerMadeInCodeGoWithoutIt) {
  Animator& a = animator();
  EXPECT_EQ(a.controller->name(), "door");
  // The controller was parsed from a string and set by code, and the copy comes without it. Code
  // that copies such an object has to call setController on the copy.
  GameObject* copy = game.instantiate(a.gameObject(), {0, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponent<Animator>()->controller, nullptr);
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayOnWhileTheGameIsPaused) {
  Animator& a = animator();
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  a.Play("Chat");
  game.setTimeScale(0);
  // Sixty frames still count as 1 s of unscaled time although the game clock stands, which is half
  // of Chat's 2 s.
  game.runFrames(60);
  EXPECT_NEAR(a.currentState().normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, IKGoalsHoldOnlyWhileSomeoneSetsThemEachFrame) {
  Animator& a = animator("Hostage");
  auto* pin = a.gameObject().addComponent<AnimHandPin>();
  game.runFrames(1);
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightHand), Vec3(1, 2, 3));
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 1);
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
  // Removes only the component that sets the goal; the animator stays. With nobody setting the
  // weight any more, it must drop back to 0.
  game.destroy(*pin);
  game.runFrames(2);
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
}

TEST(AnimatorControllerFile, BadControllersAreRefusedWithTheEntryNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each row breaks one rule and gives the part of the message that must point to it. "lenght" and
  // "tga" are misspelt because that is the fault being tested. The last row also needs
  // AnimStateLogger to be registered, or its type would be refused before its fields are looked
  // at.
  const Case cases[] = {
      {R"({"states": []})", "non-empty \"states\""},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "a second state named \"A\""},
      {R"({"states": [{"name": "A", "lenght": 1}]})", "state 0 (\"A\"): unknown key \"lenght\""},
      {R"({"entry": "B", "states": [{"name": "A"}]})", "entry state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "\"to\": no state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "Go"}]})",
       "parameter \"Go\" is not declared"},
      {R"({"parameters": [{"name": "speed", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "speed", "mode": "If"}]}]})",
       "mode If does not fit the number parameter \"speed\""},
      {R"({"parameters": [{"name": "x", "type": "vector"}], "states": [{"name": "A"}]})", "parameter 0"},
      {R"({"states": [{"name": "A", "behaviours": [{"type": "NoSuchBehaviour"}]}]})", "unknown state behaviour type"},
      {R"({"states": [{"name": "A", "behaviours": [{"type": "AnimStateLogger", "fields": {"tga": "x"}}]}]})",
       "unknown field 'tga'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AnimatorController::parse(std::string(c.json), "bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& e) {
      // The file name may stand anywhere in the message. Both checks print the full text on
      // failure.
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(AnimatorSceneFile, ControllersAreContentPathsCheckedWhenTheSceneIsRead) {
  torvane_test::TempContentDir content;
  content.write("animators/door.json", kDoor);
  content.write("scenes/Level.json", R"({"objects": [{"id": "d", "name": "Door", "components": [
      {"type": "Animator", "fields": {"controller": "animators/door.json", "speed": 2}}]}]})");
  // No window.json is written, so this scene names a controller that doesn't exist.
  content.write("scenes/Broken.json", R"({"objects": [{"id": "d", "name": "Door", "components": [
      {"type": "Animator", "fields": {"controller": "animators/window.json"}}]}]})");
  Engine game(EngineOptions{content.path(), content.path() + "/data"});
  ASSERT_TRUE(game.loadSceneNow("Level"));
  Animator* a = game.find("Door")->getComponent<Animator>();
  ASSERT_NE(a->controller, nullptr);
  EXPECT_EQ(a->controller->name(), "door");
  a->Play("Chat");
  // 30 frames are 0.5 s, which speed 2 turns into 1 s of state time, half of Chat's 2 s.
  game.runFrames(30);
  EXPECT_NEAR(a->currentState().normalizedTime, 0.5f, 1e-4f) << "speed 2";

  // The missing file must stop the load itself rather than surface when the animator first plays.
  // The last log line has to name both the field and the path.
  EXPECT_FALSE(game.loadSceneNow("Broken"));
  const std::string error = game.log().lines().back().text;
  EXPECT_NE(error.find("field 'controller'"), std::string::npos) << error;
  EXPECT_NE(error.find("animators/window.json"), std::string::npos) << error;
}

}  // namespace animtest
