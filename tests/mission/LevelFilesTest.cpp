// Levels in their own files (content/levels/): the menus read the campaign's levels from the
// gameplay scene's copies of them without loading the scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/TempContent.h"
#include "mission/CampaignLevel.h"

namespace {

using Json = nlohmann::json;

// A level file: its group with the level's number and title.
std::string levelFile(int number, const std::string& title) {
  return Json{{"objects",
               {{{"id", "group"},
                 {"name", "Group" + std::to_string(number)},
                 {"active", false},
                 {"components", {{{"type", "CampaignLevel"}, {"fields", {{"number", number}, {"title", title}}}}}}}}}}
      .dump();
}

}  // namespace

TEST(LevelFiles, TheMenusReadTheLevelsInNumberOrderWithoutLoadingTheScene) {
  enginetest::TempContent content;
  content.write("levels/First.json", levelFile(1, "First"));
  content.write("levels/Second.json", levelFile(2, "Second"));
  content.write("levels/Fourth.json", levelFile(4, "Fourth"));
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
  EXPECT_TRUE(engine->objects().empty());
}

TEST(LevelFiles, ARefusedSceneListsNoLevelsAndSaysWhy) {
  enginetest::TempContent content;
  content.scene("GameplayScene", R"([{"id": "first", "template": "levels/Missing"}])");
  auto engine = content.engine();
  EXPECT_TRUE(torvane::campaignLevels(*engine).empty());
  ASSERT_FALSE(engine->log().lines().empty());
  const std::string& why = engine->log().lines().back().text;
  EXPECT_TRUE(why.starts_with("campaign levels: GameplayScene.json: ")) << why;
  EXPECT_NE(why.find("no template named 'levels/Missing' under " + content.dir() + "/levels"), std::string::npos) << why;
}
