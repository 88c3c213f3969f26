#include "mission/LeaderBoard.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "mission/SceneChain.h"

namespace torvane {

namespace {
constexpr const char* kLineBreak = "\n\n";  // every entry is followed by a blank line
}

void LeaderBoard::ShowLeaderBoard() {
  rivals.clear();
  leaderBoardPanel->setActive(true);
  playerScore = progress().balance;
  drawRivals();
  for (std::size_t j = 0; j < rivals.size(); ++j) rivalScores[j] = drawRivalScore();
  writeRankedRows();
}

// A board reads from the top down: the player (whose score no rival reaches) first, then the
// rivals from the highest score down. `rivals` and `rivalScores` stay in draw order.
void LeaderBoard::writeRankedRows() {
  std::vector<std::size_t> order(rivals.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return rivalScores[a] > rivalScores[b]; });
  std::string names = std::string("Player") + kLineBreak;
  std::string scores = std::to_string(playerScore) + kLineBreak;
  for (std::size_t j : order) {
    names += rivals[j] + kLineBreak;
    scores += std::to_string(rivalScores[j]) + kLineBreak;
  }
  leaderBoardNamesText->setText(names);
  leaderBoardScoresText->setText(scores);
}

// Four distinct names, or as many as the pool still holds: a pool that runs dry within one scene
// shows the rivals it could give rather than failing the board.
void LeaderBoard::drawRivals() {
  while (static_cast<int>(rivals.size()) < kRivalCount && !allRivalNames.empty()) {
    const int pick = engine().random().range(0, static_cast<int>(allRivalNames.size()));
    rivals.push_back(allRivalNames[static_cast<std::size_t>(pick)]);
    allRivalNames.erase(allRivalNames.begin() + pick);
  }
}

// From half the player's score (rounded down) up to just below it; half when that range is empty.
int LeaderBoard::drawRivalScore() {
  const int half = static_cast<int>(std::floor(playerScore / 2.0));
  return engine().random().range(half, playerScore);
}

void LeaderBoard::reflect(engine::TypeBuilder<LeaderBoard>& t) {
  t.field("leaderBoardPanel", &LeaderBoard::leaderBoardPanel);
  t.field("leaderBoardScoresText", &LeaderBoard::leaderBoardScoresText);
  t.field("leaderBoardNamesText", &LeaderBoard::leaderBoardNamesText);
  t.field("allRivalNames", &LeaderBoard::allRivalNames);
  t.field("colors", &LeaderBoard::colors);
  t.op("ShowLeaderBoard", &LeaderBoard::ShowLeaderBoard);
}

TORVANE_DEFINE_TYPE(LeaderBoard)

}  // namespace torvane
