// The post-mission leaderboard, from its template in a small scene of its own: the player's money
// first, four distinct rivals from the pool, each scored in [money / 2, money), ranked by score.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/TempContent.h"
#include "engine/ui/Text.h"
#include "mission/LeaderBoard.h"

using namespace torvane;

namespace {

struct Board : ::testing::Test {
  void SetUp() override {
    for (const char* file : {"templates/mission/LeaderBoard.json", "styles/ui.json"}) {
      std::ifstream in(std::string(TORVANE_CONTENT_DIR) + "/" + file);
      std::stringstream text;
      text << in.rdbuf();
      content.write(file, text.str());
    }
    content.scene("Board", R"([
      {"id": "progress", "name": "Progress", "components": [{"type": "SingltonClass"}]},
      {"id": "hud", "name": "HUD", "components": [{"type": "Canvas"}]},
      {"id": "board", "template": "mission/LeaderBoard", "parent": "hud", "active": false}])");
  }
  // The board's scene with this much money, switched on the way the mission controller does it.
  LeaderBoard& show(int money, std::uint64_t seed = 1) {
    GameData saved;
    saved.balance = money;
    std::string error;
    EXPECT_TRUE(SaveLoadManager::WriteRecord(content.dir() + "/data/Saved GameData", saved, error)) << error;
    e.reset();
    e = content.engine(seed);
    EXPECT_TRUE(e->loadSceneNow("Board"));
    engine::GameObject* root = e->findByPath("HUD/LeaderBoard");
    root->setActive(true);
    LeaderBoard& board = *root->getComponent<LeaderBoard>();
    board.ShowLeaderBoard();
    return board;
  }
  static std::vector<std::string> lines(const std::string& column) {
    std::vector<std::string> out;
    std::stringstream in(column);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e;
};

}  // namespace

TEST_F(Board, ThePlayerLeadsFourDistinctRivalsScoredBelowThePlayer) {
  for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    LeaderBoard& board = show(1000, seed);
    EXPECT_TRUE(board.leaderBoardPanel->activeInHierarchy());
    EXPECT_EQ(board.playerScore, 1000);
    ASSERT_EQ(board.rivals.size(), 4u);
    EXPECT_EQ(std::set<std::string>(board.rivals.begin(), board.rivals.end()).size(), 4u);
    EXPECT_EQ(board.allRivalNames.size(), 12u - 4u);  // the pool of the template, less the rivals drawn

    for (std::size_t j = 0; j < 4; ++j) {
      EXPECT_GE(board.rivalScores[j], 500);
      EXPECT_LE(board.rivalScores[j], 999);
    }
    // The rows are ranked: the player first, then the rivals from the highest score down, each name
    // beside its own score.
    const std::vector<std::string> names = lines(board.leaderBoardNamesText->text);
    const std::vector<std::string> scores = lines(board.leaderBoardScoresText->text);
    ASSERT_EQ(names.size(), 10u);
    ASSERT_EQ(scores.size(), 10u);
    EXPECT_EQ(names[0], "Player");
    EXPECT_EQ(scores[0], "1000");
    for (std::size_t row = 0; row < 10; row += 2) {
      EXPECT_EQ(names[row + 1], "");
      EXPECT_EQ(scores[row + 1], "");
      if (row > 0) {
        EXPECT_GE(std::stoi(scores[row - 2]), std::stoi(scores[row])) << "row " << row / 2;
      }
    }
    for (std::size_t j = 0; j < 4; ++j) {
      const auto at = std::find(names.begin(), names.end(), board.rivals[j]);
      ASSERT_NE(at, names.end()) << board.rivals[j];
      EXPECT_EQ(scores[static_cast<std::size_t>(at - names.begin())], std::to_string(board.rivalScores[j]));
    }
  }
}

TEST_F(Board, WithNoMoneyOrOneEveryRivalScoresNothing) {
  for (int money : {0, 1}) {
    SCOPED_TRACE(money);
    LeaderBoard& board = show(money);
    EXPECT_EQ(board.rivalScores, std::vector<int>(4, 0));
    EXPECT_EQ(lines(board.leaderBoardScoresText->text),
              (std::vector<std::string>{std::to_string(money), "", "0", "", "0", "", "0", "", "0", ""}));
  }
}

TEST_F(Board, ALaterShowingDrawsOtherNamesAndADryPoolShowsTheRivalsItHas) {
  LeaderBoard& board = show(300);
  const std::vector<std::string> first = board.rivals;
  board.ShowLeaderBoard();
  for (const std::string& name : board.rivals)
    EXPECT_EQ(std::find(first.begin(), first.end(), name), first.end()) << name;

  board.allRivalNames = {"Ghost", "Wolf"};
  board.ShowLeaderBoard();
  EXPECT_EQ(board.rivals.size(), 2u);
  EXPECT_EQ(lines(board.leaderBoardNamesText->text).size(), 6u);  // the player and two rivals
  EXPECT_TRUE(board.allRivalNames.empty());
}
