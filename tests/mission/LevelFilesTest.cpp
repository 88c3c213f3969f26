// Levels in their own files (content/levels/): the mission controller's level table, start points
// and briefings come from the copies the gameplay scene lists, in level order whatever the order of
// the lines; the survival arena's file gives the survival group; the menus read the levels without
// loading the scene.
#include "MissionTestScene.h"
#include "engine/TempContent.h"
#include "mission/CampaignLevel.h"

using namespace missiontest;

namespace {

// A level file: its group with the level's number, title, briefing and objectives, a start point.
std::string levelFile(int number, const std::string& title, const std::string& startAt) {
  // The group starts inactive, so a test that finds it shown knows the mission switched it on. The
  // number also drives totalAmmo (number 4 gives 40), which lets a test tell the table entries
  // apart. The same ids "group", "start" and "target" occur in each file, so they have to be
  // resolved inside each copy. startAt must be a valid JSON array, as Json::parse throws on
  // anything else.
  Json level = {{"objects",
                 {{{"id", "group"},
                   {"name", "Group" + std::to_string(number)},
                   {"active", false},
                   {"components",
                    {{{"type", "CampaignLevel"},
                      {"fields",
                       {{"number", number},
                        {"title", title},
                        {"startPoint", "start"},
                        {"briefing", "Briefing of " + title},
                        {"level", {{"totalAmmo", number * 10}, {"objectives", {"Target"}}}}}}}}}},
                  {{"id", "start"}, {"name", "Start"}, {"parent", "group"}, {"position", Json::parse(startAt)}},
                  {{"id", "target"}, {"name", "Target"}, {"parent", "group"}}}}};
  return level.dump();
}

// The fixture scene with its inline level groups, start points and survival group replaced by
// copies of level files, listed out of order.
Json sceneOfLevelFiles() {
  Json scene = menuStartedScene();
  auto& objects = scene["objects"];
  // Each id listed here must be present in the fixture: find_if would otherwise return end(),
  // which erase does not accept.
  for (const char* id : {"level1", "level2", "level3", "level4", "level5", "sp1", "sp2", "sp3", "sp4", "sp5",
                         "survivalprops", "survivalpoint", "survival"})
    objects.erase(std::find_if(objects.begin(), objects.end(), [&](const Json& o) { return o["id"] == id; }));
  // The entries name their template without the .json ending. Fourth comes first and no file has
  // number 3, so a table built by line order or by counting files would differ from the expected
  // one.
  objects.push_back({{"id", "fourth"}, {"template", "levels/Fourth"}});
  objects.push_back({{"id", "first"}, {"template", "levels/First"}});
  objects.push_back({{"id", "second"}, {"template", "levels/Second"}});
  objects.push_back({{"id", "arena"}, {"template", "levels/Arena"}});
  Json& fields = missionFields(scene);
  // With the inline table and start points gone, whatever the controller holds after loading can
  // only have come from the files.
  fields.erase("level");
  fields.erase("PlayerPositions");
  for (const char* key : {"playerPosition", "survivalManager", "props"}) fields["survivalMode"].erase(key);
  return scene;
}

// The member s is built from its default initializer before the constructor body runs, although it
// is declared below it. The files are therefore written into an existing content folder, and still
// before a test loads the scene that refers to them.
class LevelFiles : public ::testing::Test {
 protected:
  LevelFiles() {
    s.write("levels/First.json", levelFile(1, "First", "[10, 0, 0]"));
    s.write("levels/Second.json", levelFile(2, "Second", "[20, 0, 0]"));
    s.write("levels/Fourth.json", levelFile(4, "Fourth", "[40, 0, 5]"));
    s.write("levels/Arena.json", R"({"objects": [
      {"id": "arena", "name": "Arena", "active": false, "components": [{"type": "SurvivalArena", "fields":
        {"playerPosition": "start", "survivalManager": "manager", "description": "Hold out."}}]},
      {"id": "start", "name": "ArenaStart", "parent": "arena", "position": [0, 0, -30]},
      {"id": "manager", "name": "Manager", "parent": "arena", "components": [{"type": "TimerScript",
        "fields": {"timerPanel": "/hud/timer", "timerText": "/hud/timertext"}}]}]})");
  }
  MissionScene s{sceneOfLevelFiles()};
};

}  // namespace

// The table is as long as the highest number, 4, and not the number of files, 3. Level n sits at
// index n - 1, so the missing level 3 leaves index 2 with no group and no start point.
TEST_F(LevelFiles, TheTablesFollowTheLevelNumbersAndANumberWithoutAFileHasAnEmptyEntry) {
  s.loadThroughMenus(4);
  torvane::GamePlay& mission = s.mission();
  ASSERT_EQ(mission.level.size(), 4u);
  ASSERT_EQ(mission.PlayerPositions.size(), 4u);
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    const std::string group = "Group" + std::to_string(n);
    // Addresses are compared, so the entry must refer to the very object in the loaded scene and
    // not to one that merely looks the same.
    EXPECT_EQ(mission.level[n - 1].LevelsObject.get(), &s.object(group));
    EXPECT_EQ(mission.level[n - 1].totalAmmo, n * 10);
    EXPECT_EQ(mission.PlayerPositions[n - 1].get(), &s.object(group + "/Start").transform());
  }
  EXPECT_FALSE(mission.level[2].LevelsObject);
  EXPECT_FALSE(mission.PlayerPositions[2]);
  EXPECT_EQ(mission.briefingOf(2), "Briefing of Second");
  EXPECT_EQ(mission.briefingOf(3), "");

  // Level 4 was chosen at load, so its group is on and the player already stands at its start
  // point before the first frame has run. The briefing text is checked only after that frame.
  EXPECT_TRUE(s.shown("Group4"));
  EXPECT_FALSE(s.shown("Group1"));
  EXPECT_EQ(s.object("Player").transform().position(), engine::Vec3(40, 0, 5));
  s.startAndRun();
  EXPECT_EQ(s.textOf("Overlay/StartPanel/Briefings/Briefing"), "Briefing of Fourth");
  EXPECT_EQ(s.errors(), "");
}

// Number 3 lies within the four entries of the table, so a check against the table's size alone
// would let it through. The empty entry has to be refused as well, and no other group may be shown
// in its place.
TEST_F(LevelFiles, ALevelNumberWithoutAFileIsRefusedWithTheReasonLogged) {
  s.loadThroughMenus(3);
  EXPECT_TRUE(s.logged("GamePlay: level 3 is not in the level table", engine::LogLevel::Error));
  for (int n : {1, 2, 4}) EXPECT_FALSE(s.shown("Group" + std::to_string(n)));
}

TEST_F(LevelFiles, TheSurvivalArenaFileGivesTheSurvivalGroup) {
  // A campaign level number is still passed, but the arena must win: the player ends at z = -30,
  // the arena's start, and not at x = 20, where level 2 begins.
  s.loadThroughMenus(2, torvane::MainMenuu::GameMode::Survival);
  const auto& survival = s.mission().survivalMode;
  EXPECT_EQ(survival.props.get(), &s.object("Arena"));
  EXPECT_EQ(survival.survivalManager.get(), &s.object("Arena/Manager"));
  EXPECT_TRUE(s.shown("Arena"));
  EXPECT_EQ(s.object("Player").transform().position(), engine::Vec3(0, 0, -30));
  s.startAndRun();
  // In survival the briefing panel takes its text from the arena's description field.
  EXPECT_EQ(s.textOf("Overlay/StartPanel/Briefings/Briefing"), "Hold out.");
}

// Unlike the mission's table, this list leaves no gap for a missing number: three files give three
// entries, and the last one, at index 2, carries number 4. A caller must read the number field and
// not work it out from the index.
TEST(CampaignLevelList, TheMenusReadTheLevelsInNumberOrderWithoutLoadingTheScene) {
  enginetest::TempContent content;
  content.write("levels/First.json", levelFile(1, "First", "[0, 0, 0]"));
  content.write("levels/Second.json", levelFile(2, "Second", "[0, 0, 0]"));
  content.write("levels/Fourth.json", levelFile(4, "Fourth", "[0, 0, 0]"));
  content.scene("GameplayScene", R"([{"id": "fourth", "template": "levels/Fourth"},
    {"id": "first", "template": "levels/First"}, {"id": "second", "template": "levels/Second"}])");
  auto engine = content.engine();
  const auto levels = torvane::campaignLevels(*engine);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].number, 1);
  EXPECT_EQ(levels[0].title, "First");
  EXPECT_EQ(levels[1].number, 2);
  EXPECT_EQ(levels[2].number, 4);
  EXPECT_EQ(levels[2].title, "Fourth");
  // No object exists in the engine afterwards, which shows that the scene was read without being
  // loaded.
  EXPECT_TRUE(engine->objects().empty());
}

TEST(CampaignLevelList, ARefusedSceneListsNoLevelsAndSaysWhy) {
  enginetest::TempContent content;
  content.scene("GameplayScene", R"([{"id": "first", "template": "levels/Missing"}])");
  auto engine = content.engine();
  EXPECT_TRUE(torvane::campaignLevels(*engine).empty());
  // The assertion has to stop the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(engine->log().lines().empty());
  const std::string& why = engine->log().lines().back().text;
  EXPECT_TRUE(why.starts_with("campaign levels: GameplayScene.json: ")) << why;
  EXPECT_NE(why.find("no template named 'levels/Missing' under " + content.dir() + "/levels"), std::string::npos) << why;
}

TEST(ShippedLevels, TheCampaignListsItsLevelsInOrderFromOneWithTheirTitles) {
  engine::EngineOptions options;
  options.contentDir = TORVANE_CONTENT_DIR;
  // The process id in the folder name keeps test processes running at the same time from sharing
  // saved data.
  options.dataDir = ::testing::TempDir() + "/torvane-shipped-levels-" + std::to_string(::getpid());
  engine::Engine engine(options);
  const auto levels = torvane::campaignLevels(engine);
  ASSERT_GE(levels.size(), 3u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The first three numbers must be exactly 1, 2 and 3; after them the numbers need only rise. A
    // list of 1, 2, 3, 5 passes, while 1, 2, 4 fails at index 2.
    if (i < 3) EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
    if (i > 0) EXPECT_GT(levels[i].number, levels[i - 1].number);
    EXPECT_FALSE(levels[i].title.empty()) << levels[i].number;
  }
}
