// Dialogue zones and the runner: the dialogue view, each line typed on the game clock with the
// next button when it is complete (an empty line at once), the camera cut to the speaker who
// plays "Chat" (the player, the other character, a further speaker), the end with its objective
// reported once, its lists and events, the zone destroyed and control back.
#include <cmath>
#include <set>

#include "StoryScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Rigidbody.h"
#include "engine/world/CapsuleCollider.h"
#include "mission/GamePlay.h"
#include "story/DialogueEvent.h"
#include "story/DialogueEventManager.h"

using namespace storytest;
using engine::Vec3;

namespace {

constexpr double kStep = torvane::DialogueEventManager::kTypingStep;

struct Dialogue : ::testing::Test {
  void SetUp() override {
    s.loadThroughMenus(2);
    s.startAndRun(3.1);
  }
  torvane::DialogueEventManager& runner() { return *torvane::DialogueEventManager::instance; }
  torvane::DialogueEvent& zone() { return *s.object("Level2/Informant").getComponent<torvane::DialogueEvent>(); }
  // Into the zone, and frame by frame until the conversation has begun (in the frame's physics
  // step, on that frame's game time).
  void walkIn() {
    s.object("Player").transform().setPosition({20, 0, 10});
    for (int f = 0; f < 5 && !runner().talking(); ++f) s.frames(1);
  }
  std::string line() { return s.textOf("Dialogue/DialoguePanel/Line"); }
  bool nextShown() { return s.shown("Dialogue/DialoguePanel/NextButton"); }
  void next() { ASSERT_EQ(engine::UiSystem::of(s.engine()).click(s.object("Dialogue/DialoguePanel/NextButton")), ""); }
  // Frames until the line is typed out (at most 5 s).
  int typeOut() {
    int frames = 0;
    while (!nextShown() && frames < 300) {
      s.frames(1);
      ++frames;
    }
    return frames;
  }
  bool chatting(const std::string& path) {
    return s.object(path).getComponent<engine::Animator>()->currentState().name == "Chat";
  }
  bool cameraAt(const std::string& marker) {
    const engine::Transform& m = s.object(marker).transform();
    const engine::Transform& c = s.object("CutsceneCamera").transform();
    return glm::distance(c.position(), m.position()) < 1e-4f && glm::dot(c.forward(), m.forward()) > 0.9999f;
  }
  MissionScene s{storyScene()};
};

}  // namespace

TEST_F(Dialogue, TheZoneFilmsEachSpeakerTypesTheLinesAndHandsBackOnce) {
  s.mission().level[1].objectives = {"Informant", "Informant"};
  int fired = 0;
  zone().events.addListener([&] { ++fired; });
  walkIn();

  // The dialogue view: the player's model at the zone's stand, controls and crosshair away.
  EXPECT_TRUE(s.shown("Dialogue/DialoguePanel"));
  EXPECT_FALSE(s.shown("Level2/Informant")) << "a zone fires once";
  EXPECT_TRUE(s.shown("Player/CutsceneModel"));
  EXPECT_LT(glm::distance(s.object("Player/CutsceneModel").transform().position(), s.object("Level2/Stand").transform().position()), 1e-4f);
  EXPECT_EQ(viewOf(s), (View{true, false, true, false, false, false, false, false, 1}));

  // Each line: who speaks, where the camera is, who plays "Chat".
  struct Line {
    const char* speaker;
    const char* camera;
    const char* chatting;  // the animator asked to play "Chat", or none
    const char* text;
  };
  const Line lines[] = {
      {"Player", "Level2/PlayerCam", "Player/CutsceneModel", "You sent for me."},
      {"Informant", "Level2/OtherCam", "Level2/InformantModel", "The guards change at dusk."},
      {"Sergeant", "Level2/SergeantCam", "Level2/SergeantModel", "Then we go at dusk."},
      {"player", "Level2/OtherCam", "Level2/InformantModel", "Case matters."},  // not "Player": the other
      {"Informant", "Level2/OtherCam", "Level2/InformantModel", ""},
  };
  // Only the speaker is asked to talk: those who have not spoken yet stand as they were.
  std::set<std::string> spoken;
  for (const Line& l : lines) {
    SCOPED_TRACE(l.text);
    EXPECT_EQ(s.textOf("Dialogue/DialoguePanel/Speaker"), l.speaker);
    EXPECT_TRUE(cameraAt(l.camera));
    spoken.insert(l.chatting);
    for (const char* who : {"Player/CutsceneModel", "Level2/InformantModel", "Level2/SergeantModel"})
      if (!spoken.count(who)) EXPECT_FALSE(chatting(who)) << who;
    EXPECT_TRUE(chatting(l.chatting));
    const int frames = typeOut();
    EXPECT_EQ(frames, std::ceil(std::string(l.text).size() * kStep * 60 - 1e-6)) << "0.02 s a character";
    EXPECT_EQ(line(), l.text);
    EXPECT_EQ(runner().currentDialog, &l - lines + 1);
    next();
  }

  // The end: objective once, lists, events, zone gone, control and model back.
  EXPECT_EQ(s.mission().level[1].objectives, (std::vector<std::string>{"Done", "Informant"}));
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(s.shown("Level2/AfterTalk"));
  EXPECT_FALSE(s.shown("Level2/BeforeTalk"));
  EXPECT_FALSE(s.shown("Dialogue/DialoguePanel"));
  EXPECT_FALSE(s.shown("Player/CutsceneModel"));
  EXPECT_EQ(s.object("Player/CutsceneModel").transform().localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(runner().currentDialog, 0);
  EXPECT_EQ(viewOf(s), (View{false, true, true, true, true, false, false, false, 1}));
  s.frames(1);
  EXPECT_EQ(s.engine().findByPath("Level2/Informant"), nullptr);
  walkIn();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(s.errors(), "");
}

TEST_F(Dialogue, TypingRunsOnTheGameClockAndTheNextButtonWaitsForTheWholeLine) {
  zone().dialogue = {{"Informant", "Ready when you are."}, {"Player", "Café: ok."}};  // 19 and 9 characters
  zone().start();  // the lines as the zone's first frame builds them
  walkIn();
  const double started = s.engine().time();
  // One character a 0.02 s: at 60 frames a second, every frame shows the characters due by then.
  for (int f = 1; f <= 22; ++f) {
    s.frames(1);
    const auto due = static_cast<std::size_t>(std::floor((s.engine().time() - started) / kStep + 1e-6));
    EXPECT_EQ(line(), std::string("Ready when you are.").substr(0, due)) << "frame " << f;
    EXPECT_FALSE(nextShown());
  }
  // Space does nothing before the line is done; paused, typing stands still.
  s.engine().input().queueKey(engine::Key::Space, true);
  s.mission().PauseButtonClick();
  s.frames(10);
  s.engine().input().queueKey(engine::Key::Space, false);
  EXPECT_EQ(runner().currentDialog, 1);
  EXPECT_EQ(line().size(), 18u);
  s.mission().Resume();
  s.frames(1);
  EXPECT_TRUE(nextShown()) << "in the step of the last character";
  EXPECT_EQ(line(), "Ready when you are.");
  // On the desktop Space (or Return) presses next once the button is up.
  s.frames(1);
  s.engine().input().queueKey(engine::Key::Return, true);
  s.frames(1);
  s.engine().input().queueKey(engine::Key::Return, false);
  EXPECT_EQ(runner().currentDialog, 2);
  EXPECT_EQ(typeOut(), std::ceil(9 * kStep * 60 - 1e-6)) << "a character beyond one byte is typed whole";
  EXPECT_EQ(line(), "Café: ok.");
  EXPECT_EQ(s.errors(), "");
}

TEST_F(Dialogue, AZoneWithoutLinesEndsInTheFrameItIsEnteredAndStrangersChangeNothing) {
  s.mission().level[1].objectives = {"Informant"};
  zone().dialogue.clear();
  zone().start();  // its lines as its first frame builds them

  engine::GameObject& crate = s.engine().createObject("Crate");
  crate.setActive(false);
  crate.addComponent<engine::Rigidbody>()->isKinematic = true;
  crate.addComponent<engine::CapsuleCollider>();
  crate.transform().setPosition({20, 1, 10});
  crate.setActive(true);
  s.frames(3);
  EXPECT_TRUE(s.shown("Level2/Informant"));
  EXPECT_FALSE(runner().talking());

  s.object("Player").transform().setPosition({20, 0, 10});
  // Entered, talked and gone within the frame: no frame ever ends in the conversation.
  for (int f = 0; f < 5 && s.engine().findByPath("Level2/Informant"); ++f) {
    s.frames(1);
    EXPECT_FALSE(runner().talking());
    EXPECT_FALSE(s.shown("Dialogue/DialoguePanel"));
  }
  EXPECT_EQ(s.engine().findByPath("Level2/Informant"), nullptr);
  EXPECT_EQ(s.mission().level[1].objectives[0], "Done");
  EXPECT_FALSE(s.shown("Dialogue/DialoguePanel"));
  EXPECT_TRUE(s.shown("Level2/AfterTalk"));
  EXPECT_EQ(viewOf(s), (View{false, true, true, true, true, false, false, false, 1}));
  EXPECT_EQ(s.errors(), "");
}

TEST_F(Dialogue, AZoneEventCanStartACameraCutsceneAsTheConversationEnds) {
  auto* camera = s.object("CutsceneCamera").getComponent<engine::Animator>();
  camera->setController(engine::AnimatorController::parse(R"({"entry": "Idle", "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Reveal", "length": 0.5, "behaviours": [{"type": "AnimationCompletedBehaviour", "fields": {"isLevelStartCutscene": false}}]}],
    "transitions": [{"from": "Reveal", "to": "Idle", "exitTime": 1}]})", "Test"));
  zone().dialogue = {{"Informant", "Look."}};
  zone().start();
  zone().events.add({&s.object("Mission"), "GamePlay", "RunCutscene", std::string("Reveal")});
  walkIn();
  typeOut();
  next();
  EXPECT_EQ(camera->currentState().name, "Reveal");
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(viewOf(s), (View{true, false, false, false, false, true, false, false, 1}));
  s.seconds(0.6);
  EXPECT_EQ(viewOf(s), (View{false, true, true, true, true, false, false, false, 1}));
  EXPECT_EQ(s.errors(), "");
}
