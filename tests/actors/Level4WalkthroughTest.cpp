// Walkthroughs of level 4 (content/levels/Level4.json), the escort: won by freeing the hostage and
// leading him and the villager to the extraction point, and lost each way it can be lost: by
// shooting one of them, by letting a blast kill them, and by walking into the guards' fire.
#include "actors/CivilianAI.h"
#include "engine/ui/Text.h"
#include "mission/Pilot.h"

using namespace missiontest;

namespace {

torvane::CivilianAI& civilian(Pilot& p, const std::string& name) {
  return *p.object("Level4/" + name).getComponent<torvane::CivilianAI>();
}

std::string notifierText(Pilot& p) { return p.object("HUD/ObjectiveNotifier/Message").getComponent<engine::Text>()->text; }

// The villager joins at his door; the yard's guards are shot from across the street, then the
// hostage is untied.
void freeTheHostage(Pilot& p) {
  p.startMission(Opening::SkipShots);
  p.follow("Level4/Routes/ToVillager");
  ASSERT_TRUE(civilian(p, "Villager").followPlayer) << "he joins at his door";
  p.walkTo(p.spot("Level4/Routes/CoverByTheYard"));
  p.key("LeftAlt");
  for (const char* guard : {"Level4/YardGuard2", "Level4/YardGuard1"}) {
    SCOPED_TRACE(guard);
    p.shootDown(guard, 20);
    ASSERT_TRUE(p.get(guard, "NPCDamage", "dead").get<bool>());
  }
  p.key("LeftAlt");
  p.follow("Level4/Routes/ToYard");
  ASSERT_TRUE(p.object("HUD/InteractButton").activeInHierarchy());
  p.holdInteract(2.2);
  ASSERT_TRUE(civilian(p, "Hostage").followPlayer) << "untied";
}

// A civilian's death fails the mission: its text on the notifier, then the result screen as failed.
void expectLostWith(Pilot& p, const std::string& text) {
  EXPECT_EQ(notifierText(p), text);
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(8);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
}

}  // namespace

TEST(Level4Walkthrough, FreeingTheHostageAndLeadingBothToTheExtractionPointWins) {
  Pilot p(4);
  freeTheHostage(p);
  EXPECT_EQ(p.objectives(4), (std::vector<std::string>{"Done", "Civilian", "Civilian"}));
  p.follow("Level4/Routes/ToStreetCover");
  p.key("LeftAlt");
  for (const char* guard : {"Level4/StreetGuard", "Level4/SquareGuard1", "Level4/SquareGuard2"}) {
    SCOPED_TRACE(guard);
    p.shootDown(guard, 24);
  }
  p.key("LeftAlt");
  ASSERT_FALSE(p.dead());
  p.follow("Level4/Routes/ToExtraction");
  for (int i = 0; i < 40 && !p.mission().leveldone; ++i) p.seconds(0.5);
  EXPECT_EQ(p.objectives(4), (std::vector<std::string>{"Done", "Done", "Done"}));
  EXPECT_TRUE(p.mission().leveldone);
  EXPECT_FALSE(p.dead());
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level4Walkthrough, ShootingTheVillagerLosesWithItsText) {
  Pilot p(4);
  p.startMission(Opening::SkipShots);
  p.follow("Level4/Routes/ToVillager");
  for (int shots = 0; shots < 12 && p.engine().findByPath("Level4/Villager"); ++shots) {
    p.aimAt(p.spot("Level4/Villager") + Vec3(0, 1.1f, 0));
    p.key("LeftControl");
    p.frames(13);
  }
  EXPECT_EQ(p.engine().findByPath("Level4/Villager"), nullptr);
  EXPECT_FALSE(p.dead());
  expectLostWith(p, "You killed an innocent");
}

// The two trail the player up the street; the drums go off as they pass them.
TEST(Level4Walkthrough, ABlastKillingThemLosesWithTheOtherText) {
  Pilot p(4);
  freeTheHostage(p);
  p.follow("Level4/Routes/ToStreetCover");
  p.key("LeftAlt");
  p.shootDown("Level4/StreetGuard", 24);
  p.key("LeftAlt");
  p.walkTo(p.spot("Level4/Routes/PastTheDrums"), true);
  // Fire once both are beside the drums, as a player watching them come up the street would.
  const auto besideTheDrums = [&](const char* who) {
    const Vec3 d = p.spot(who) - p.spot("Level4/FuelDrums");
    return d.x * d.x + d.z * d.z < 3.0f * 3.0f;
  };
  for (int i = 0; i < 50 && !(besideTheDrums("Level4/Villager") && besideTheDrums("Level4/Hostage")); ++i) p.frames(6);
  for (int shots = 0; shots < 6 && p.engine().findByPath("Level4/FuelDrums"); ++shots) {
    p.aimAt(p.spot("Level4/FuelDrums") + Vec3(0, 0.5f, 0));
    p.key("LeftControl");
    p.frames(13);
  }
  p.frames(3);
  EXPECT_EQ(p.engine().findByPath("Level4/Villager"), nullptr);
  EXPECT_EQ(p.engine().findByPath("Level4/Hostage"), nullptr);
  EXPECT_FALSE(p.dead());
  expectLostWith(p, "You failed to protect the innocent");
}

TEST(Level4Walkthrough, WalkingIntoTheSquareLoses) {
  Pilot p(4);
  p.startMission(Opening::SkipShots);
  p.follow("Level4/Routes/IntoTheSquare");
  for (int i = 0; i < 60 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}
