// The briefing panel (the level's text or the survival arena's, OK a second later on the game
// clock) and the level's opening: the story panel's two pages and its hand-back, then the level's
// cutscene, with the start panel and the get-ready set-up waiting for them.
#include "StoryScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UiSystem.h"
#include "menus/MainMenuu.h"
#include "mission/GamePlay.h"

using namespace storytest;
using Mode = torvane::MainMenuu::GameMode;

namespace {

std::string click(MissionScene& s, const std::string& path) {
  return engine::UiSystem::of(s.engine()).click(s.object(path));
}

std::size_t clicksHeard(MissionScene& s, const std::string& source) {
  std::size_t n = 0;
  for (const auto& r : engine::AudioSystem::of(s.engine()).recordsOf("click")) n += r.source == source;
  return n;
}

}  // namespace

TEST(Briefing, ShowsTheLevelsTextAtOnceAndOffersOkOneSecondLater) {
  struct Case {
    Mode mode;
    int level;
    const char* text;
    bool missing;  // the list has no briefing for the level
  };
  const Case cases[] = {{Mode::Campaign, 1, "Level one.", false},
                        {Mode::Campaign, 2, "", false},  // an empty briefing still offers OK
                        {Mode::Survival, 3, "Hold out.", false},
                        {Mode::Campaign, 4, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Json scene = storyScene();
    missiontest::missionFields(scene)["survivalMode"]["description"] = "Hold out.";
    if (c.missing) missiontest::fieldsOf(scene, "briefing", "MissionTextTyping")["story"] = Json::array({"Level one."});
    MissionScene s(scene);
    s.loadThroughMenus(c.level, c.mode);
    s.frames(1);
    EXPECT_EQ(s.textOf("Overlay/Briefing/Text"), c.text);
    EXPECT_FALSE(s.shown("Overlay/Briefing/Ok"));
    s.frames(30);
    EXPECT_NE(click(s, "Overlay/Briefing/Ok"), "") << "no OK in the first second";
    // A pause holds the second back.
    s.mission().PauseButtonClick();
    s.frames(20);
    s.mission().Resume();
    s.frames(29);
    EXPECT_FALSE(s.shown("Overlay/Briefing/Ok"));
    s.frames(1);  // 1 s of game time after the panel's first frame
    EXPECT_TRUE(s.shown("Overlay/Briefing/Ok"));
    EXPECT_EQ(click(s, "Overlay/Briefing/Ok"), "");
    s.frames(1);
    EXPECT_EQ(s.engine().findByPath("Overlay/Briefing"), nullptr) << "OK closes the panel for good";
    EXPECT_EQ(s.errors(), "");
  }
}

TEST(Opening, TheStoryPanelTurnsItsPagesAndHandsBackFromEitherPage) {
  struct Case {
    std::vector<std::string> presses;
  };
  const Case cases[] = {{{"Page1/NextButton", "Page2/BeginButton"}}, {{"Page1/SkipButton"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses.back());
    MissionScene s(storyScene());
    s.loadThroughMenus(5);  // a story panel, no cutscene
    EXPECT_FALSE(s.shown("Overlay/StartPanel"));
    s.frames(1);
    EXPECT_TRUE(s.shown("Level5/StoryPanel/Page1"));
    EXPECT_FALSE(s.shown("Level5/StoryPanel/Page2"));
    EXPECT_EQ(viewOf(s), (View{true, false, false, false, false, true, false, false, 1}));
    // Read past the get-ready pause: the level's set-up waits for the story.
    s.seconds(4);
    EXPECT_TRUE(s.mission().isOpening());
    EXPECT_FALSE(s.touchShown());
    EXPECT_FALSE(s.shown("HUD/TopPanel"));
    for (const std::string& press : c.presses) {
      EXPECT_EQ(click(s, "Level5/StoryPanel/" + press), "");
      s.frames(1);
    }
    if (c.presses.size() == 2) EXPECT_EQ(clicksHeard(s, "Level5/StoryPanel"), 2u);
    EXPECT_FALSE(s.shown("Level5/StoryPanel"));
    EXPECT_FALSE(s.mission().isOpening());
    EXPECT_TRUE(s.shown("Overlay/StartPanel"));
    EXPECT_TRUE(s.shown("HUD/TopPanel")) << "the held set-up runs at the hand-back";
    EXPECT_EQ(viewOf(s), (View{false, true, true, true, true, false, false, false, 1}));
    EXPECT_EQ(s.errors(), "");
  }
}

TEST(Opening, TheStoryIsFollowedByTheLevelsCutsceneAndOnlyThenByTheStartPanel) {
  MissionScene s(storyScene());
  s.loadThroughMenus(4);  // a story panel and one shot
  s.frames(1);
  EXPECT_EQ(runner(s).playingShot(), -1) << "the cutscene waits for the story";
  // Space turns the page, and the next press (not the same one) begins.
  s.engine().input().queueKey(engine::Key::Space, true);
  s.frames(1);
  s.engine().input().queueKey(engine::Key::Space, false);
  s.frames(1);
  EXPECT_TRUE(s.shown("Level4/StoryPanel/Page2"));
  s.engine().input().queueKey(engine::Key::Return, true);
  s.frames(1);
  s.engine().input().queueKey(engine::Key::Return, false);
  EXPECT_FALSE(s.shown("Level4/StoryPanel"));
  EXPECT_EQ(runner(s).playingShot(), 0);
  EXPECT_EQ(s.textOf("Cutscenes/MessagePanel"), "Level four");
  EXPECT_EQ(viewOf(s), (View{true, false, false, false, false, true, true, true, 1}));
  EXPECT_FALSE(s.shown("Overlay/StartPanel"));
  s.seconds(2.1);
  EXPECT_FALSE(s.mission().isOpening());
  EXPECT_TRUE(s.shown("Overlay/StartPanel"));
  s.seconds(1);  // the get-ready set-up at 3 s, as in a level that opens without
  EXPECT_EQ(viewOf(s), (View{false, true, true, true, true, false, false, false, 1}));
  EXPECT_EQ(s.errors(), "");
}
