// Telling the player the controls and letting a pointer, keys or a gamepad reach every panel: the
// controls page from the pause dialog and from the main menu, the key hints from the key map, the
// pointer free at every panel that waits for a click, and a gamepad's way from the main menu into
// a level and back.
#include <gtest/gtest.h>

#include <string>

#include "engine/KeyMap.h"
#include "engine/Json.h"
#include "engine/ui/Text.h"
#include "mission/KeyHint.h"
#include "mission/Pilot.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace {

using missiontest::Pilot;

std::string textOf(Pilot& p, const std::string& path) { return p.object(path).getComponent<engine::Text>()->text; }
bool shown(Pilot& p, const std::string& path) { return p.object(path).activeInHierarchy(); }

constexpr const char* kPage = "Overlay/ControlsPage";

// Level 1 past its story, cutscene and briefing.
void toPlay(Pilot& p) {
  p.frames(2);
  p.click("Level1/StoryPanel/Page1/SkipButton");
  p.frames(30);
  p.click("Overlay/SkipCutsceneButton");
  p.seconds(3.2);
  p.click("Overlay/StartPanel/StartButton");
  p.frames(2);
}

}  // namespace

// Opened over the pause dialog, the page lists the key map; Escape and BACK close it and the game
// stays paused under it; a rebinding shows the next time it opens.
TEST(ControlsPage, OpensOverThePauseAndClosesBackToIt) {
  Pilot p(1);
  toPlay(p);
  p.click("HUD/PauseButton");
  p.frames(1);
  ASSERT_EQ(p.engine().timeScale(), 0);
  for (const std::string closeWith : {"Escape", "BACK"}) {
    SCOPED_TRACE(closeWith);
    p.click("Overlay/PauseDialog/Box/Controls");
    p.frames(1);
    ASSERT_TRUE(shown(p, kPage));
    const std::string keys = textOf(p, std::string(kPage) + "/Window/KeyboardColumn");
    EXPECT_NE(keys.find("Left mouse button"), std::string::npos) << keys;
    EXPECT_NE(textOf(p, std::string(kPage) + "/Window/GamepadColumn").find("RT"), std::string::npos);
    EXPECT_EQ(p.engine().timeScale(), 0);
    if (closeWith == "Escape") p.key("PadEast");
    else p.click(std::string(kPage) + "/Window/BackButton");
    p.frames(2);
    EXPECT_FALSE(shown(p, kPage));
    EXPECT_TRUE(shown(p, "Overlay/PauseDialog"));
    EXPECT_EQ(p.engine().timeScale(), 0);
  }
  engine::KeyMap::of(p.engine()).load(engine::Json::parse(R"({"buttons": {"Use": ["F"]}})"));
  p.click("Overlay/PauseDialog/Box/Controls");
  p.frames(1);
  const std::string keys = textOf(p, std::string(kPage) + "/Window/KeyboardColumn");
  const std::string labels = textOf(p, std::string(kPage) + "/Window/ActionColumn");
  // The Use line of the keyboard column is the line of "Use, plant, defuse".
  auto line = [](const std::string& text, const std::string& startingWith) {
    std::size_t at = 0, n = 0;
    while (text.compare(at, startingWith.size(), startingWith) != 0) {
      at = text.find('\n', at) + 1;
      ++n;
    }
    return n;
  };
  std::size_t useLine = line(labels, "Use");
  std::size_t at = 0;
  for (std::size_t i = 0; i < useLine; ++i) at = keys.find('\n', at) + 1;
  EXPECT_EQ(keys.substr(at, keys.find('\n', at) - at), "F");
}

// From the main menu: the page opens, and the Escape that closes it does not also quit the game.
TEST(ControlsPage, OpensFromTheMainMenuAndEscapeDoesNotQuit) {
  Pilot p(0);
  p.send({{"cmd", "load"}, {"scene", "Mainmenu"}});
  p.frames(2);
  p.click("MenuCanvas/ControlsButton");
  p.frames(1);
  ASSERT_TRUE(shown(p, "DialogCanvas/ControlsPage"));
  p.key("Escape", "down");
  p.frames(3);
  p.key("Escape", "up");
  p.frames(1);
  EXPECT_FALSE(shown(p, "DialogCanvas/ControlsPage"));
  EXPECT_FALSE(p.engine().application().quitRequested());
  p.key("Escape");  // a press of its own quits, as before
  p.frames(1);
  EXPECT_TRUE(p.engine().application().quitRequested());
}

// The interact hint names its action and the key of the device in use; the first shot from the
// hip on level 1 brings the aim hint, on its plate (the pickup's hint is read on level 11's
// walkthrough).
TEST(KeyHints, NameTheActionAndTheKeyOfTheDeviceInUse) {
  Pilot p(1);
  toPlay(p);
  auto& hint = *p.object("HUD/InteractButton/KeyHint").getComponent<torvane::KeyHint>();
  EXPECT_EQ(hint.words(), "Hold E to use");
  p.key("PadNorth");
  p.frames(1);
  EXPECT_EQ(hint.words(), "Hold Y to use");
  p.send({{"cmd", "mouse"}, {"x", 10}, {"y", 10}, {"dx", 1}, {"dy", 0}});
  p.frames(1);
  EXPECT_EQ(hint.words(), "Hold E to use");
  // Level 1 hints at aiming once, after the first shot from the hip.
  EXPECT_FALSE(shown(p, "HUD/KeyHints/AimHint"));
  p.key("LeftControl");
  p.frames(20);
  ASSERT_TRUE(shown(p, "HUD/KeyHints/AimHint"));
  EXPECT_EQ(textOf(p, "HUD/KeyHints/AimHint/Text"), "Right mouse button aims: hip fire is loose");
  p.seconds(7);
  EXPECT_FALSE(shown(p, "HUD/KeyHints/AimHint"));
  p.key("LeftControl");
  p.frames(20);
  EXPECT_FALSE(shown(p, "HUD/KeyHints/AimHint")) << "once a level";
}

// The pointer is captured for play and free whenever a panel waits for a click.
TEST(Pointer, FreeAtEveryPanelThatWaitsForAClick) {
  Pilot p(1);
  auto captured = [&] { return p.engine().application().cursorLocked; };
  p.frames(2);
  EXPECT_FALSE(captured()) << "the story panel";
  p.click("Level1/StoryPanel/Page1/SkipButton");
  p.frames(30);
  EXPECT_FALSE(captured()) << "the cutscene";
  p.click("Overlay/SkipCutsceneButton");
  p.seconds(3.2);
  EXPECT_FALSE(captured()) << "the briefing";
  p.click("Overlay/StartPanel/StartButton");
  p.frames(2);
  EXPECT_TRUE(captured()) << "play";
  p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "RunObjectiveNotifier"}, {"arg", "Objective"}});
  p.frames(1);
  EXPECT_FALSE(captured()) << "the objective notifier's OK";
  p.click("HUD/ObjectiveNotifier/Dismiss");
  p.frames(1);
  EXPECT_TRUE(captured()) << "play after OK";
  p.click("HUD/PauseButton");
  p.frames(1);
  EXPECT_FALSE(captured()) << "the pause dialog";
  p.click("Overlay/PauseDialog/Box/Resume");
  p.frames(1);
  EXPECT_TRUE(captured()) << "play after resume";
  p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "OnLevelComplete"}});
  p.seconds(8);
  EXPECT_FALSE(captured()) << "the end-of-level panel";
  p.click("Overlay/EndLevelPanel/Continue");
  p.frames(3);
  ASSERT_EQ(p.engine().activeSceneName(), "GameOver");
  EXPECT_FALSE(captured()) << "the result screen";
}

// A gamepad alone: from the main menu through the level and weapon choice into level 1, past its
// story, cutscene and briefing; then it looks, aims, fires and reloads, pauses and goes back to the
// main menu.
TEST(Gamepad, FromTheMainMenuIntoALevelAndBack) {
  Pilot p(0);
  p.send({{"cmd", "load"}, {"scene", "Mainmenu"}});
  p.frames(2);
  auto pad = [&](const std::string& button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      p.key(button);
      p.frames(2);
    }
  };
  auto untilScene = [&](const std::string& scene) {
    for (int i = 0; i < 600 && p.engine().activeSceneName() != scene; ++i) p.frames(1);
    p.frames(30);
    return p.engine().activeSceneName();
  };
  auto closeAd = [&] {
    for (int i = 0; i < 12 && p.engine().input().heldByOverlay(); ++i) {
      p.seconds(1);
      pad("PadEast");
    }
    ASSERT_FALSE(p.engine().input().heldByOverlay());
  };
  pad("PadDown", 3);  // the first press focuses CAMPAIGN, then SURVIVAL, then PLAY
  pad("PadSouth");
  ASSERT_EQ(untilScene("LevelSelection"), "LevelSelection");
  pad("PadDown");  // PLAY
  pad("PadSouth");
  const std::string next = untilScene("VehicleSelection");
  if (next == "VehicleSelection") {
    pad("PadDown");  // SELECT
    pad("PadSouth");
  }
  ASSERT_EQ(untilScene("GameplayScene"), "GameplayScene");
  // The interstitial ad of the way in: the pad's back button closes it once it can be closed.
  closeAd();
  for (int i = 0; i < 8 && (shown(p, "Level1/StoryPanel") || shown(p, "Overlay/SkipCutsceneButton")); ++i) {
    pad("PadSouth");  // the story's pages and the cutscene's SKIP
    p.seconds(1.5);
  }
  ASSERT_FALSE(shown(p, "Level1/StoryPanel"));
  p.seconds(3.2);
  ASSERT_TRUE(shown(p, "Overlay/StartPanel"));
  pad("PadSouth");  // START: the briefing goes away with its button
  EXPECT_EQ(p.engine().findByPath("Overlay/StartPanel"), nullptr);
  EXPECT_TRUE(p.engine().application().cursorLocked) << "playing";

  // The right stick looks round, as the pointer does.
  const float yaw = p.object("Player").transform().eulerAngles().y;
  p.send({{"cmd", "axis"}, {"axis", "Mouse X"}, {"value", 2}});
  p.frames(10);
  p.send({{"cmd", "axis"}, {"axis", "Mouse X"}, {"value", 0}});
  EXPECT_NE(p.object("Player").transform().eulerAngles().y, yaw) << "the view turned";
  auto& weapons = *p.object("Player/CameraRig/Main Camera/Weapons").getComponent<shooter::PlayerWeapons>();
  shooter::WeaponBehaviour& gun = *weapons.currentWeaponBehaviour();
  pad("PadLeftTrigger");
  p.frames(20);
  EXPECT_TRUE(gun.aiming) << "the left trigger aims";
  const int clip = gun.bulletsLeft;
  pad("PadRightTrigger");
  p.frames(20);
  EXPECT_EQ(gun.bulletsLeft, clip - 1) << "the right trigger fires";
  pad("PadWest");
  EXPECT_TRUE(gun.reloading) << "X reloads";
  p.seconds(3);
  EXPECT_EQ(gun.bulletsLeft, gun.bulletsPerClip);

  pad("PadStart");
  ASSERT_TRUE(shown(p, "Overlay/PauseDialog"));
  closeAd();  // the pause's interstitial
  pad("PadDown", 4);  // RESUME, RESTART, CONTROLS, MAIN MENU
  pad("PadSouth");
  EXPECT_EQ(untilScene("Mainmenu"), "Mainmenu");
}
