// Level-start shot lists: shots held on the game clock to the frame with their objects switched at
// the right moments, the caption kept through an empty one, the hand-back at the end and the
// level's start after it; the skip at any shot (click or key) giving back the play view; the
// camera-animation cutscenes and their hand-back when the state is left.
#include <cmath>
#include <vector>

#include "StoryScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/UiSystem.h"
#include "mission/GamePlay.h"

using namespace storytest;
using engine::Vec3;

namespace {

constexpr double kFrame = 1.0 / 60;

bool facing(engine::Transform& camera, Vec3 target) {
  return glm::dot(camera.forward(), glm::normalize(target - camera.position())) > 0.9999f;
}

// What the shot list shows in one frame.
struct Shot {
  int index;
  Vec3 camera;
  std::string caption;
  bool props[3];
};

Shot shotOf(MissionScene& s) {
  return {runner(s).playingShot(), s.object("CutsceneCamera").transform().position(),
          s.textOf("Cutscenes/MessagePanel"), {s.object("Prop1").activeSelf(), s.object("Prop2").activeSelf(),
          s.object("Prop3").activeSelf()}};
}

void tapKey(MissionScene& s, engine::Key key) {
  s.engine().input().queueKey(key, true);
  s.frames(1);
  s.engine().input().queueKey(key, false);
}

}  // namespace

TEST(ShotList, ShotsHoldOnTheGameClockToTheFrameAndHandBackToTheLevelStart) {
  MissionScene s(storyScene());
  s.loadThroughMenus(1);
  EXPECT_FALSE(s.shown("Overlay/StartPanel"));  // it waits for the opening
  s.frames(1);

  // The first shot is placed on the first frame, in the cutscene view.
  Shot now = shotOf(s);
  EXPECT_EQ(now.index, 0);
  EXPECT_EQ(now.camera, s.object("Cam1").transform().position());
  EXPECT_TRUE(facing(s.object("CutsceneCamera").transform(), s.object("Actor1").transform().position()));
  EXPECT_EQ(now.caption, "First");
  EXPECT_TRUE(now.props[0]);
  EXPECT_EQ(viewOf(s), (View{true, false, false, false, false, true, true, true, 1}));
  EXPECT_FALSE(s.object("CutsceneCamera").getComponent<engine::Animator>()->enabled());

  // A pause stops the hold: the game clock stands for 30 frames.
  s.seconds(0.5);
  s.mission().PauseButtonClick();
  s.frames(30);
  EXPECT_EQ(runner(s).playingShot(), 0);
  s.mission().Resume();

  // Frame by frame: each shot begins on the first frame at or after the end of the one before.
  const double first = s.engine().time() - 0.5;
  std::vector<std::pair<int, double>> begins;  // shot, game time
  for (int f = 0; f < 200 && runner(s).playingShot() != -1; ++f) {
    const int before = runner(s).playingShot();
    s.frames(1);
    if (runner(s).playingShot() != before) begins.push_back({runner(s).playingShot(), s.engine().time() - first});
    if (runner(s).playingShot() == 1) {
      now = shotOf(s);
      EXPECT_EQ(now.camera, s.object("Cam2").transform().position());
      EXPECT_EQ(now.caption, "First") << "an empty caption keeps the one before";
      EXPECT_FALSE(now.props[0]) << "the first shot's objects go when it ends";
      EXPECT_TRUE(now.props[1]);
    }
  }
  ASSERT_EQ(begins.size(), 3u);
  EXPECT_EQ(begins[0].first, 1);
  EXPECT_NEAR(begins[0].second, 1.0, 1e-6);  // the first frame at 1 s of game time
  EXPECT_EQ(begins[1].first, 2);
  EXPECT_NEAR(begins[1].second, 1.0 + kFrame, 1e-6);  // a shot of no length lasts one frame
  EXPECT_EQ(begins[2].first, -1);
  EXPECT_NEAR(begins[2].second, 1.0 + kFrame + 0.5, 1e-6);

  // The hand-back: the play view without touch controls, which the level start brings.
  now = shotOf(s);
  EXPECT_EQ(now.caption, "Third");
  EXPECT_FALSE(now.props[1]);
  EXPECT_TRUE(now.props[2]) << "the last shot has nothing to switch off";
  EXPECT_EQ(viewOf(s), (View{false, true, true, false, true, false, false, false, 1}));
  EXPECT_TRUE(s.object("CutsceneCamera").getComponent<engine::Animator>()->enabled());
  EXPECT_TRUE(s.shown("Overlay/StartPanel"));
  EXPECT_FALSE(s.mission().isOpening());
  s.seconds(3.05 - (s.engine().time() - first) + 0.5);
  EXPECT_TRUE(s.touchShown());
  EXPECT_FALSE(s.shown("HUD/ReadyUI"));
  EXPECT_EQ(s.errors(), "");
}

TEST(ShotList, ASkipAtAnyShotGivesBackThePlayViewOfALevelThatOpensWithout) {
  // The view of a level with no cutscene, once its get-ready pause is over.
  MissionScene plain(storyScene());
  plain.loadThroughMenus(2);
  plain.startAndRun(3.1);
  const View play = viewOf(plain);
  EXPECT_EQ(play, (View{false, true, true, true, true, false, false, false, 1}));

  struct Case {
    int shot;
    bool byKey;
    bool props[3];  // as the shots played so far left them
  };
  const Case cases[] = {{0, false, {true, false, false}}, {1, false, {false, true, false}},
                        {2, false, {false, false, true}}, {2, true, {false, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("skip at shot " + std::to_string(c.shot) + (c.byKey ? " by key" : " by click"));
    MissionScene s(storyScene());
    s.loadThroughMenus(1);
    s.frames(1);
    while (runner(s).playingShot() < c.shot) s.frames(1);
    if (c.shot != 1) s.frames(5);  // inside the hold
    if (c.byKey)
      tapKey(s, engine::Key::Space);
    else
      EXPECT_EQ(engine::UiSystem::of(s.engine()).click(s.object("Overlay/SkipCutsceneButton")), "");
    EXPECT_TRUE(runner(s).sceneStopped);
    EXPECT_EQ(runner(s).playingShot(), -1);
    EXPECT_TRUE(s.shown("Overlay/StartPanel"));
    s.seconds(3.2);
    EXPECT_EQ(viewOf(s), play);
    const Shot after = shotOf(s);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(after.props[p], c.props[p]) << "prop " << p + 1;
    EXPECT_EQ(s.errors(), "");
  }
}

TEST(ShotList, ALevelWithoutShotsIsHandedBackAtOnceWithItsHudKept) {
  MissionScene s(storyScene());
  s.loadThroughMenus(2);  // an empty list
  s.startAndRun(3.1);
  EXPECT_FALSE(s.mission().isOpening());
  s.mission().RunLevelStartCutscene();
  EXPECT_EQ(viewOf(s), (View{false, true, true, false, true, false, false, false, 1}));
  s.mission().StartLevel();
  EXPECT_TRUE(s.touchShown());
  EXPECT_EQ(s.errors(), "");
}

// Camera-animation cutscenes: the state's AnimationCompletedBehaviour hands back when it is left.
TEST(CameraCutscene, LeavingTheStateHandsBackWithItsFlag) {
  const char* controller = R"({"entry": "Idle", "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Pan", "clip": {"length": 0.5, "tracks": [{"path": "", "property": "position", "keys": [
       {"time": 0, "value": [0, 5, 0]}, {"time": 0.5, "value": [10, 5, 0]}]}]},
     "behaviours": [{"type": "AnimationCompletedBehaviour", "fields": {"isLevelStartCutscene": false}}]},
    {"name": "Intro", "length": 0.5, "behaviours": [{"type": "AnimationCompletedBehaviour", "fields": {"isLevelStartCutscene": true}}]}],
    "transitions": [{"from": "Pan", "to": "Idle", "exitTime": 1}, {"from": "Intro", "to": "Idle", "exitTime": 1}]})";
  struct Case {
    const char* state;
    bool touchBack;
  };
  for (const Case& c : {Case{"Pan", true}, Case{"Intro", false}}) {
    SCOPED_TRACE(c.state);
    MissionScene s(storyScene());
    s.loadThroughMenus(2);
    s.startAndRun(3.1);
    auto* camera = s.object("CutsceneCamera").getComponent<engine::Animator>();
    camera->setController(engine::AnimatorController::parse(controller, "Test"));
    s.mission().RunCutscene(c.state);
    EXPECT_EQ(camera->currentState().name, c.state);
    s.frames(15);
    EXPECT_TRUE(s.shown("CutsceneCamera"));
    if (std::string(c.state) == "Pan") EXPECT_NEAR(s.object("CutsceneCamera").transform().position().x, 5, 0.2);
    EXPECT_FALSE(s.logged("OnCutsceneFinished"));
    s.frames(16);  // the state has played once: left on this frame
    EXPECT_TRUE(s.logged("OnCutsceneFinished"));
    EXPECT_FALSE(s.shown("CutsceneCamera"));
    EXPECT_EQ(s.touchShown(), c.touchBack);
    EXPECT_TRUE(s.shown("HUD"));
    EXPECT_EQ(s.errors(), "");
  }
}
