#pragma once
// The board shown in the gameplay scene after a won level: the player's money on the first line,
// then four rivals drawn from a name pool, each with a score drawn below the player's, listed from
// the highest score down. A presentation only; nothing of it is saved.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace torvane {

class LeaderBoard : public engine::Behaviour {
  TORVANE_COMPONENT(LeaderBoard, engine::Behaviour)
 public:
  static constexpr int kRivalCount = 4;

  engine::Ref<engine::GameObject> leaderBoardPanel;
  engine::Ref<engine::Text> leaderBoardScoresText;
  engine::Ref<engine::Text> leaderBoardNamesText;
  std::vector<std::string> allRivalNames;  // the pool; names drawn are taken out of it
  std::vector<std::string> rivals;         // the rivals of the last showing, in draw order
  std::vector<std::string> colors;
  std::vector<int> rivalScores = std::vector<int>(kRivalCount);  // the scores of the last showing
  int playerScore = 0;

  // Called by the mission controller right after it switches the board's object on.
  void ShowLeaderBoard();

  static void reflect(engine::TypeBuilder<LeaderBoard>& t);

 private:
  void drawRivals();
  int drawRivalScore();
  void writeRankedRows();
};

}  // namespace torvane
