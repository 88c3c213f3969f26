// The gameplay scene's view modes: entered and left as a stack, leaving restores what was before.
#include <ostream>
#include <vector>

#include "MissionTestScene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Camera.h"
#include "mission/ViewModes.h"
#include "shooter/BulletCamera.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"

using namespace missiontest;
using torvane::ViewMode;

namespace {

// The presentation as the scene shows it.
struct View {
  bool cutsceneCamera, cutsceneCameraAnimated, firstPersonCamera, listener, invulnerable, canvas, touch, crosshair;
  float farClip;
  double timeScale;
  bool operator==(const View&) const = default;
};

std::ostream& operator<<(std::ostream& out, const View& v) {
  return out << "{cutscene " << v.cutsceneCamera << " animated " << v.cutsceneCameraAnimated << ", first person "
             << v.firstPersonCamera << " far " << v.farClip << " ears " << v.listener << ", invulnerable "
             << v.invulnerable << ", canvas " << v.canvas << " touch " << v.touch << " crosshair " << v.crosshair
             << ", time scale " << v.timeScale << "}";
}

View viewOf(MissionScene& s) {
  engine::GameObject& camera = s.object("Player/CameraRig/Main Camera");
  return {s.shown("CutsceneCamera"),
          s.object("CutsceneCamera").getComponent<engine::Animator>()->enabled(),
          camera.getComponent<engine::Camera>()->enabled(),
          camera.getComponent<engine::AudioListener>()->enabled(),
          s.object("Player").getComponent<shooter::FPSPlayer>()->invulnerable,
          s.shown("HUD"),
          s.touchShown(),
          s.shown("HUD/Crosshair"),
          camera.getComponent<engine::Camera>()->farClipPlane,
          s.engine().timeScale()};
}

struct ViewModes : ::testing::Test {
  void SetUp() override {
    s.load();
    s.startAndRun(3.1);  // in play
  }
  torvane::ViewModes& modes() { return s.mission().viewModes(); }
  MissionScene s;
};

}  // namespace

TEST_F(ViewModes, NestedModesLeftInTurnRestoreExactlyTheViewBeforeEach) {
  const std::vector<ViewMode> nest = {ViewMode::Interaction, ViewMode::Cutscene, ViewMode::Dialogue,
                                      ViewMode::BulletCamera, ViewMode::AttackerCamera, ViewMode::Paused,
                                      ViewMode::Celebration};
  std::vector<View> before;
  for (ViewMode mode : nest) {
    before.push_back(viewOf(s));
    modes().enter(mode);
    EXPECT_EQ(modes().current(), mode);
  }
  EXPECT_FALSE(viewOf(s).canvas);
  EXPECT_EQ(viewOf(s).timeScale, 0);
  for (std::size_t i = nest.size(); i-- > 0;) {
    modes().leave(nest[i]);
    EXPECT_EQ(viewOf(s), before[i]) << "after leaving mode " << i;
  }
  EXPECT_EQ(modes().current(), ViewMode::Play);
}

TEST_F(ViewModes, AModeLeftFromUnderAnotherGivesBackOnlyWhatIsNotStillTaken) {
  const View play = viewOf(s);
  modes().enter(ViewMode::Cutscene);
  modes().enter(ViewMode::Paused);
  modes().enter(ViewMode::Paused);  // again, as the held back button does: still one pause
  modes().leave(ViewMode::Cutscene);
  View paused = play;
  paused.timeScale = 0;
  EXPECT_EQ(viewOf(s), paused);
  modes().leave(ViewMode::Paused);
  EXPECT_EQ(viewOf(s), play);
  modes().leave(ViewMode::Paused);  // not on the stack: nothing
  EXPECT_EQ(viewOf(s), play);
}

// The hand-overs change the play view; a mode on top keeps its parts until it is left.
TEST_F(ViewModes, HandOversUnderAModeShowOnceItIsLeft) {
  torvane::GamePlay& g = s.mission();
  shooter::BulletCamera& bulletCamera = *shooter::BulletCamera::find(s.engine());
  auto& hooks = shooter::Hooks::of(s.engine());

  // Paused while the bullet camera follows a shot: resuming gives back its slow motion.
  hooks.bulletCameraStarted.emit(bulletCamera);
  g.PauseButtonClick();
  EXPECT_EQ(s.engine().timeScale(), 0);
  g.Resume();
  EXPECT_DOUBLE_EQ(s.engine().timeScale(), 0.4);
  hooks.bulletCameraEnded.emit(bulletCamera);
  EXPECT_EQ(s.engine().timeScale(), 1);
  EXPECT_TRUE(viewOf(s).canvas);

  // The player dies while the bullet camera follows the last shot: the HUD stays hidden after it.
  hooks.bulletCameraStarted.emit(bulletCamera);
  s.object("Player").getComponent<shooter::FPSPlayer>()->Kill();
  hooks.bulletCameraEnded.emit(bulletCamera);
  const View after = viewOf(s);
  EXPECT_FALSE(after.canvas);
  EXPECT_FALSE(after.touch);
  EXPECT_FALSE(after.crosshair);
  EXPECT_EQ(after.farClip, 500);
  EXPECT_TRUE(after.listener);
}
