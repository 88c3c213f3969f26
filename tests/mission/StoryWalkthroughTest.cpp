// Walkthroughs of the story levels, 9 (the informant) and 10 (the rescue), played by the pilot
// (Pilot.h): the level-start shots played through or skipped, the conversations read line by line
// and moved on with the keyboard, the scripted acts and camera cutscenes watched, each level won and
// lost.
#include <string>
#include <vector>

#include "Pilot.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"

using engine::Vec3;
using missiontest::Pilot;

namespace {

bool active(Pilot& p, const std::string& path) { return p.object(path).activeInHierarchy(); }

std::string caption(Pilot& p) {
  return p.object("Cutscenes/MessagePanel/BottomBar/Caption").getComponent<engine::Text>()->text;
}

// The play view: the first-person camera on, the cutscene camera off, the HUD and crosshair up.
void expectPlayView(Pilot& p) {
  EXPECT_TRUE(p.object("Player/CameraRig/Main Camera").getComponent<engine::Camera>()->enabled());
  EXPECT_FALSE(active(p, "CutsceneCamera"));
  EXPECT_TRUE(active(p, "HUD/Crosshair"));
  EXPECT_FALSE(active(p, "Overlay/SkipCutsceneButton"));
}

// Plays the level-start shots to their end (at most `limit` seconds) and returns the captions
// shown, in order.
std::vector<std::string> watchOpening(Pilot& p, double limit) {
  std::vector<std::string> seen;
  p.frames(1);  // the level's first frame starts them
  for (int frame = 0; frame < limit * 60 && active(p, "Cutscenes/MessagePanel"); ++frame) {
    if (seen.empty() || seen.back() != caption(p)) seen.push_back(caption(p));
    p.frames(1);
  }
  return seen;
}

// Closes the start panel once its get-ready pause is over.
void closeBriefing(Pilot& p) {
  p.seconds(3.2);
  p.click("Overlay/StartPanel/StartButton");
}

// Reads a conversation to its end: waits for each line to be typed out, notes who spoke it (the
// camera's place tells) and moves on with Return. Returns the speakers' camera points in order.
std::vector<Vec3> converse(Pilot& p, int lines) {
  std::vector<Vec3> cameras;
  for (int line = 0; line < lines; ++line) {
    for (int frame = 0; frame < 600 && !active(p, "Dialogue/DialoguePanel/NextButton"); ++frame) p.frames(1);
    EXPECT_TRUE(active(p, "Dialogue/DialoguePanel/NextButton")) << "line " << line;
    cameras.push_back(p.object("CutsceneCamera").transform().position());
    p.key("Return");
    p.frames(1);
  }
  return cameras;
}

// Walks towards `point` until a cutscene takes the view (the player stands still through it).
void walkIntoCutscene(Pilot& p, Vec3 point) {
  for (int step = 0; step < 100 && !active(p, "CutsceneCamera"); ++step) {
    p.aimAt({point.x, p.spot("Player/CameraRig/Main Camera").y, point.z});
    p.send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 1}});
    p.frames(3);
  }
  p.send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 0}});
}

// Runs until the camera cutscene has handed back (at most `limit` seconds).
void watchCameraCutscene(Pilot& p, double limit) {
  for (int frame = 0; frame < limit * 60 && active(p, "CutsceneCamera"); ++frame) p.frames(1);
}

// After the completion: the celebration and the leaderboard, then Continue leads to the won result.
void expectWinShown(Pilot& p) {
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

// After the player's death the failed result follows.
void expectLossShown(Pilot& p) {
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}

void shootAll(Pilot& p, const std::vector<std::string>& soldiers) {
  for (const std::string& soldier : soldiers) {
    SCOPED_TRACE(soldier);
    p.shootDown(soldier, 20);
    EXPECT_TRUE(p.get(soldier, "NPCDamage", "dead").get<bool>());
  }
}

}  // namespace

// ---- level 9: the informant, the breach, the pumping station -------------------------------------

TEST(Level9Walkthrough, TheOpeningTheConversationAndTheBreachLeadToTheCommanderAndTheWin) {
  Pilot p(9);
  ASSERT_FALSE(active(p, "Overlay/StartPanel"));  // the shots come first
  EXPECT_EQ(watchOpening(p, 14), (std::vector<std::string>{"THE INFORMANT - a militia holds the old pumping station.",
                                                           "Your contact, Marek, waits at the farmhouse.",
                                                           "The side door is steel. Vale carries the charge for it.",
                                                           "Get in quietly. Leave the rest to Vale."}));
  expectPlayView(p);
  ASSERT_TRUE(active(p, "Overlay/StartPanel"));
  closeBriefing(p);

  p.follow("Level9/Routes/ToInformant");
  ASSERT_TRUE(active(p, "Dialogue/DialoguePanel"));
  EXPECT_FALSE(active(p, "HUD/Crosshair"));
  const Vec3 player = p.spot("Level9/PlayerCam"), marek = p.spot("Level9/InformantCam"), vale = p.spot("Level9/ValeCam");
  EXPECT_EQ(converse(p, 7), (std::vector<Vec3>{marek, player, marek, vale, marek, player, vale}));
  EXPECT_EQ(p.objectives(9)[0], "Done");
  EXPECT_EQ(p.engine().findByPath("Level9/Informant"), nullptr);  // the zone is gone

  // The conversation's end starts the breach: Vale lays the charge and the door goes up, filmed.
  EXPECT_TRUE(active(p, "CutsceneCamera"));
  EXPECT_TRUE(active(p, "Level9/Breach"));
  watchCameraCutscene(p, 12);
  expectPlayView(p);
  EXPECT_EQ(p.engine().findByPath("Level9/SideDoor"), nullptr);  // blown
  EXPECT_FALSE(active(p, "Level9/Vale"));  // back where he stood, switched off by the act

  p.follow("Level9/Routes/ToDoor");
  p.key("LeftAlt");
  shootAll(p, {"Level9/Guard3", "Level9/Commander"});  // seen through the blown doorway
  p.walkTo(p.spot("Level9/Routes/ToPumpRoom/Waypoint"));
  shootAll(p, {"Level9/Guard1", "Level9/Guard2"});  // to either side inside
  p.key("LeftAlt");
  ASSERT_FALSE(p.dead());
  EXPECT_EQ(p.objectives(9)[1], "Done");
  p.follow("Level9/Routes/ToPumpRoom");
  EXPECT_EQ(p.objectives(9), (std::vector<std::string>{"Done", "Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  expectWinShown(p);
}

TEST(Level9Walkthrough, ASkippedOpeningGivesThePlayViewAndWalkingInUnarmedLoses) {
  Pilot p(9);
  p.frames(1);
  // Keys held through the shots move nothing: the player stands, its view and weapons untouched.
  const Vec3 standing = p.spot("Player");
  p.send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 1}});
  p.key("LeftControl", "down");
  p.seconds(4);  // into the second shot
  EXPECT_EQ(p.spot("Player"), standing);
  EXPECT_EQ(p.get("Player/CameraRig/Main Camera/Weapons/Pistol", "WeaponBehaviour", "shotsFired").get<int>(), 0);
  p.key("LeftControl", "up");
  p.send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 0}});
  p.click("Overlay/SkipCutsceneButton");
  p.frames(1);
  expectPlayView(p);
  EXPECT_FALSE(active(p, "Cutscenes/MessagePanel"));
  EXPECT_TRUE(active(p, "Overlay/StartPanel"));
  closeBriefing(p);

  p.follow("Level9/Routes/ToInformant");
  converse(p, 7);
  watchCameraCutscene(p, 12);
  p.follow("Level9/Routes/ToDoor");
  p.follow("Level9/Routes/ToPumpRoom");
  for (int i = 0; i < 60 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_FALSE(p.mission().leveldone);
  expectLossShown(p);
}

// ---- level 10: the yard, the locked cell door, the hostage led out -------------------------------

TEST(Level10Walkthrough, TheLockTheRoomAndTheConversationFreeTheHostageWhoFollowsToTheJeep) {
  Pilot p(10);
  EXPECT_EQ(watchOpening(p, 14).size(), 4u);
  expectPlayView(p);
  closeBriefing(p);

  p.follow("Level10/Routes/ToYard");
  p.key("LeftAlt");
  shootAll(p, {"Level10/Guard1", "Level10/Guard2"});
  p.key("LeftAlt");
  walkIntoCutscene(p, p.object("Level10/Routes/ToLock").transform().children().back()->position());

  // At the door: Vale works the lock, the door swings open and the camera looks into the room.
  EXPECT_TRUE(active(p, "CutsceneCamera"));
  EXPECT_TRUE(active(p, "Level10/Unlock"));
  watchCameraCutscene(p, 14);
  expectPlayView(p);
  EXPECT_TRUE(p.object("Level10/CellDoor").getComponent<engine::Animator>()->enabled());
  EXPECT_FALSE(active(p, "Level10/Unlock"));  // the act is over
  EXPECT_FALSE(active(p, "Level10/Vale"));

  p.walkTo(p.spot("Level10/Routes/ToHostage/Waypoint"));
  shootAll(p, {"Level10/Guard3", "Level10/Guard4"});
  ASSERT_FALSE(p.dead());
  EXPECT_EQ(p.objectives(10), (std::vector<std::string>{"Hostage", "Civilian"}));

  p.follow("Level10/Routes/ToHostage");
  ASSERT_TRUE(active(p, "Dialogue/DialoguePanel"));
  const Vec3 player = p.spot("Level10/PlayerCam"), brandt = p.spot("Level10/HostageCam");
  EXPECT_EQ(converse(p, 5), (std::vector<Vec3>{brandt, player, brandt, player, brandt}));
  EXPECT_EQ(p.objectives(10), (std::vector<std::string>{"Done", "Civilian"}));  // the talk counts
  EXPECT_FALSE(active(p, "Level10/Brandt"));
  ASSERT_TRUE(active(p, "Level10/Hostage"));  // freed: she walks with the player now

  p.follow("Level10/Routes/ToJeep");
  for (int i = 0; i < 20 && !p.mission().leveldone; ++i) p.seconds(0.5);  // she catches up
  EXPECT_EQ(p.objectives(10), (std::vector<std::string>{"Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  expectWinShown(p);
}

TEST(Level10Walkthrough, WalkingIntoTheYardWithoutShootingLoses) {
  Pilot p(10);
  p.frames(1);
  p.key("Space");  // the skip control answers to the keyboard too
  p.frames(1);
  expectPlayView(p);
  closeBriefing(p);
  p.follow("Level10/Routes/ToYard");
  for (int i = 0; i < 60 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_EQ(p.objectives(10), (std::vector<std::string>{"Hostage", "Civilian"}));
  expectLossShown(p);
}

// ---- level 1's opening: the story's two pages, then the shots ------------------------------------

TEST(Level1Opening, TheStoryPagesTurnWithTheKeyboardAndTheShotsFollowBeforeTheBriefing) {
  Pilot p(1);
  p.frames(1);
  ASSERT_TRUE(active(p, "Level1/StoryPanel/Page1"));
  EXPECT_FALSE(active(p, "Overlay/StartPanel"));
  p.key("Return");
  p.frames(1);
  EXPECT_TRUE(active(p, "Level1/StoryPanel/Page2"));
  p.key("Return");
  p.frames(1);
  EXPECT_FALSE(active(p, "Level1/StoryPanel"));
  EXPECT_EQ(watchOpening(p, 10).size(), 3u);
  expectPlayView(p);
  EXPECT_TRUE(active(p, "Overlay/StartPanel"));
}
