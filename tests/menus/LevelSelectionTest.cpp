// The level selection scene: one button per entry of the level table, the unlock rule, and the
// waits and the rules of starting a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MenuRun.h"
#include "engine/ui/Button.h"
#include "mission/CampaignLevel.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"

using menustest::MenuRun;
using torvane::LevelSelection;

namespace {

namespace fs = std::filesystem;

// The game's content with `levels` campaign levels: the gameplay scene's file holds only the copies
// of their level files (the level selection reads no more of it).
class TableContent {
 public:
  explicit TableContent(int levels) {
    char pattern[] = "/tmp/torvane-levels-XXXXXX";
    dir_ = mkdtemp(pattern);
    for (const auto& entry : fs::directory_iterator(TORVANE_CONTENT_DIR))
      if (entry.path().filename() != "scenes" && entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), fs::path(dir_) / entry.path().filename());
    fs::create_directory(fs::path(dir_) / "scenes");
    for (const char* scene : {"LevelSelection", "Mainmenu"})
      fs::create_symlink(fs::path(TORVANE_CONTENT_DIR) / "scenes" / (std::string(scene) + ".json"),
                         fs::path(dir_) / "scenes" / (std::string(scene) + ".json"));
    fs::create_directory(fs::path(dir_) / "levels");
    std::string copies;
    for (int n = 1; n <= levels; ++n) {
      const std::string name = "Level" + std::to_string(n);
      std::ofstream(fs::path(dir_) / "levels" / (name + ".json"))
          << R"({"objects": [{"id": "level", "name": ")" << name << R"(", "components": [{"type": "CampaignLevel", "fields": {"number": )"
          << n << "}}]}]}";
      copies += std::string(n > 1 ? ", " : "") + R"({"id": "l)" + std::to_string(n) + R"(", "template": "levels/)" + name + "\"}";
    }
    std::ofstream(fs::path(dir_) / "scenes" / "GameplayScene.json") << R"({"objects": [)" << copies << "]}";
  }
  ~TableContent() { fs::remove_all(dir_); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

const std::string kList = "Canvas/LevelList/Content/";

bool open(MenuRun& run, int level) {
  auto& button = run.component<engine::Button>(kList + "Level " + std::to_string(level));
  return button.interactable && !button.transform().child(1)->gameObject().activeSelf();
}

}  // namespace

TEST(LevelSelectionScene, MakesOneButtonPerLevelOfTheTableAndOpensThoseReached) {
  struct Case {
    int tableLength;
    int unlocked;
  };
  for (const Case c : {Case{3, 1}, Case{10, 4}, Case{10, 11}}) {
    SCOPED_TRACE(std::to_string(c.tableLength) + " levels, " + std::to_string(c.unlocked) + " unlocked");
    TableContent content(c.tableLength);
    MenuRun run(1, content.dir());
    run.load("Mainmenu");
    run.data().levelsUnlocked = c.unlocked;
    run.load("LevelSelection");
    run.frames(1);
    const LevelSelection& screen = *LevelSelection::instance().controller;
    EXPECT_EQ(screen.totalLevels, c.tableLength);
    EXPECT_EQ(LevelSelection::instance().totalLevels, c.tableLength);
    ASSERT_EQ(screen.levels.size(), static_cast<std::size_t>(c.tableLength));
    EXPECT_EQ(run.at("Canvas/LevelList/Content").transform().childCount(), c.tableLength);
    for (int level = 1; level <= c.tableLength; ++level) {
      EXPECT_EQ(open(run, level), level <= c.unlocked) << "level " << level;
      EXPECT_EQ(run.textOf(kList + "Level " + std::to_string(level) + "/Face/Number"), std::to_string(level));
    }
    EXPECT_EQ(LevelSelection::instance().CurrentLevel, c.unlocked);
    EXPECT_TRUE(run.errors().empty()) << run.errors();
  }
}

// With levels 1 to 3 open, level 3: two clicks, the overlay, an interstitial attempt after 1.5 s
// and the gameplay scene 3 s after the press.
TEST(LevelSelectionScene, APlayedLevelStartsThreeSecondsLater) {
  MenuRun run;
  run.load("Mainmenu");
  run.data().levelsUnlocked = 3;
  run.load("LevelSelection");
  run.seconds(0.5);
  run.clicks();
  run.click(kList + "Level 3");
  EXPECT_EQ(run.clicks(), 2);
  EXPECT_TRUE(run.shown("LoadingCanvas/Loading"));
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, 3);
  const int attempts = run.interstitialAttempts();
  run.seconds(1.45);
  EXPECT_EQ(run.interstitialAttempts(), attempts);
  run.seconds(0.1);
  EXPECT_EQ(run.interstitialAttempts(), attempts + 1);
  EXPECT_NEAR(1.55 + run.untilScene("GameplayScene"), 3, 0.02);
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, 3);
}

TEST(LevelSelectionScene, BackReturnsToTheMainMenuThreeSecondsLater) {
  MenuRun run;
  run.load("Mainmenu");
  run.load("LevelSelection");
  run.frames(1);
  run.click("Canvas/TopBar/BackButton");
  EXPECT_TRUE(run.shown("LoadingCanvas/Loading"));
  EXPECT_NEAR(run.untilScene("Mainmenu"), 3, 0.02);
}

// Once every level is won the count runs one past the table: play starts the last level.
TEST(LevelSelectionScene, PlayAfterEveryLevelIsWonStartsTheLastLevel) {
  MenuRun run;
  run.load("Mainmenu");
  const int levels = torvane::campaignLevels(run.engine()).back().number;
  run.data().levelsUnlocked = levels + 1;
  run.load("LevelSelection");
  run.frames(1);
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, levels + 1);
  run.click("Canvas/PlayButton");
  ASSERT_GE(run.untilScene("GameplayScene"), 0);
  EXPECT_EQ(LevelSelection::instance().CurrentLevel, levels);
}

// A level above the highest unlocked one is not started, and the overlay goes again.
TEST(LevelSelectionScene, ALockedLevelIsNotStartedAndTheOverlayGoes) {
  MenuRun run;
  run.load("Mainmenu");
  run.load("LevelSelection");
  run.frames(1);
  run.send({{"cmd", "call"}, {"path", "LevelSelection"}, {"component", "LevelSelection"}, {"op", "PlayLevel"}, {"arg", 2}});
  EXPECT_TRUE(run.shown("LoadingCanvas/Loading"));
  run.seconds(3.1);
  EXPECT_EQ(run.scene(), "LevelSelection");
  EXPECT_FALSE(run.shown("LoadingCanvas/Loading"));
  EXPECT_TRUE(open(run, 1));
  run.click(kList + "Level 1");
  EXPECT_GE(run.untilScene("GameplayScene"), 0);
}
