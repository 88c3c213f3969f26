#pragma once
// The result scene's controller, shown after every mission. On its first frame it shows the
// level-complete or the level-failed dialog according to the flags the gameplay scene left, pays
// the level reward, raises the highest unlocked level after a win, saves, switches the music, and
// offers next level, restart and main menu. After a win it also starts the reward presentation
// (ItemUnlockNotification on the same object) and asks for an interstitial ad.
#include <memory>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace torvane {

class GameOver : public engine::Behaviour {
  TORVANE_COMPONENT(GameOver, engine::Behaviour)
 public:
  // Kept in the session. The flags are set by the gameplay scene before it loads this one and
  // cleared on this screen's first frame, so a second visit without a new mission shows no dialog.
  static bool& leveldone();
  static bool& levelfail();
  static int& Levelscore();   // the mission's score, left by the gameplay scene; added to the total score and shown
  static int& LevelReward();  // money paid for the level: 100 after a win, 0 after a loss
  static int& Totalscore();   // no behaviour: nothing reads or writes it

  static constexpr int kWinReward = 100;

  engine::Ref<engine::GameObject> LevelcompleteDialouge;
  engine::Ref<engine::GameObject> LevelfailedDialouge;
  engine::Ref<engine::Text> LevelscoreText;
  engine::Ref<engine::Text> LevelRewardText;
  engine::Ref<engine::Text> TotalscoreText;  // after a win the money, after a loss the total score
  engine::Ref<engine::Text> TotalBalance;
  engine::Ref<engine::GameObject> nextbutton;
  engine::Ref<engine::GameObject> loading;  // overlay shown while the next scene loads
  std::shared_ptr<const engine::AudioClip> successSound;
  std::shared_ptr<const engine::AudioClip> failSound;
  std::shared_ptr<const engine::AudioClip> buttonSound;

  void start() override;
  void LevelComplete();
  void LevelFailed();
  // The dialogs' buttons. Each sets the time scale back to 1 first: the failed screen stops time.
  void NextLevel();
  void Restart();
  void mainmenu();
  void PlayUIButtonSound();
  static void reflect(engine::TypeBuilder<GameOver>& t);

 private:
  void leaveFor(std::string_view scene);
  void showWithoutOutcome();
};

}  // namespace torvane
