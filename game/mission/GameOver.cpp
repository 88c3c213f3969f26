/*
 * start turns the outcome flags in the session into a result screen: a win or a loss updates the
 * saved progress, fills the texts and sets the music, and with neither flag the stored figures are
 * shown unchanged. The next button is settled after that, from the current level. NextLevel,
 * Restart and mainmenu end the screen by loading another scene, with the loading overlay switched
 * on first.
 */
#include "mission/GameOver.h"

#include <string>

#include "ads/GoogleAdMobController.h"
#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "core/SoundManager.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "mission/ItemUnlockNotification.h"
#include "mission/SceneChain.h"

namespace torvane {

// References into the session, so what the gameplay scene writes is still there when this scene
// reads it.
bool& GameOver::leveldone() { return Session::current().leveldone; }
bool& GameOver::levelfail() { return Session::current().levelfail; }
int& GameOver::Levelscore() { return Session::current().Levelscore; }
int& GameOver::LevelReward() { return Session::current().LevelReward; }
int& GameOver::Totalscore() { return Session::current().Totalscore; }

namespace {
constexpr float kCompleteMusicVolume = 1.0f;
constexpr float kFailedMusicVolume = 0.8f;
}  // namespace

void GameOver::start() {
  // Taken before the branches, which clear the flags: asked afterwards, a handled win or loss
  // would look like no outcome and showWithoutOutcome would overwrite its texts.
  const bool outcome = leveldone() || levelfail();
  if (leveldone()) {
    LevelComplete();
    leveldone() = false;
  }
  if (levelfail()) {
    LevelFailed();
    levelfail() = false;
  }
  if (!outcome) showWithoutOutcome();
  const LevelSelection::CrossScene& level = LevelSelection::instance();
  if (level.CurrentLevel >= level.totalLevels) nextbutton->setActive(false);  // the last level has no next
  GoogleAdMobController::instance()->RefreshInternet();
}

void GameOver::LevelComplete() {
  LevelReward() = kWinReward;
  GameData& data = progress();
  // Only winning the highest unlocked level opens the next one.
  if (LevelSelection::instance().CurrentLevel >= data.levelsUnlocked) {
    // With levelsUnlocked at 3, winning level 3 raises it to 4, while replaying level 2 leaves it
    // at 3.
    data.levelsUnlocked += 1;
    SaveLoadManager::SaveData(data);
  }
  // The score goes to TotalScore alone: GamePlay::OnLevelComplete has its own step that adds it to
  // the balance, so adding it there again would pay it twice.
  data.TotalScore += Levelscore();
  data.balance += LevelReward();
  // Needed even when the unlock was just saved, since the score and the reward were added after
  // that save.
  SaveLoadManager::SaveData(data);
  LevelcompleteDialouge->setActive(true);
  TotalscoreText->setText(std::to_string(data.balance));
  TotalBalance->setText(std::to_string(data.balance));
  LevelRewardText->setText(std::to_string(LevelReward()));
  LevelscoreText->setText(std::to_string(Levelscore()));
  if (SoundManager::Instance) {
    SoundManager::Instance->PlayLevelCompleteAudio();
    SoundManager::Instance->SetVolume(kCompleteMusicVolume);
  }
  sibling<ItemUnlockNotification>(*this).GiveReward();
  GoogleAdMobController::instance()->ShowInterstitialAd();
}

void GameOver::LevelFailed() {
  // leaveFor and NextLevel set the scale back to 1; another way out of this screen has to do the
  // same.
  engine().setTimeScale(0);
  // Replaces the 100 that a win earlier in the session may have left, which the reward text below
  // would show.
  LevelReward() = 0;
  LevelfailedDialouge->setActive(true);
  GameData& data = progress();
  // The score of a lost mission still counts towards the total; the balance is left alone.
  data.TotalScore += Levelscore();
  SaveLoadManager::SaveData(data);
  TotalscoreText->setText(std::to_string(data.TotalScore));
  TotalBalance->setText("$" + std::to_string(data.balance));
  LevelRewardText->setText(std::to_string(LevelReward()));
  LevelscoreText->setText(std::to_string(Levelscore()));  // a loss shows its score too
  if (SoundManager::Instance) {
    SoundManager::Instance->PlayLevelFailedAudio();
    SoundManager::Instance->SetVolume(kFailedMusicVolume);
  }
}

// Reached with no outcome (the scene opened on its own, or a mission ended by Success or EndLevel):
// the complete dialog with the progress as it stands and its buttons on, so that the screen is not
// an empty field; nothing is paid, unlocked or saved.
void GameOver::showWithoutOutcome() {
  const GameData& data = progress();
  LevelcompleteDialouge->setActive(true);
  TotalscoreText->setText(std::to_string(data.balance));
  TotalBalance->setText(std::to_string(data.balance));
  LevelRewardText->setText("0");
  LevelscoreText->setText(std::to_string(Levelscore()));
}

void GameOver::leaveFor(std::string_view scene) {
  engine().setTimeScale(1);
  loading->setActive(true);
  engine().loadScene(scene);
}

void GameOver::NextLevel() {
  engine().setTimeScale(1);
  loading->setActive(true);
  // The increment has no bound of its own: it relies on start() hiding the button once
  // CurrentLevel reaches totalLevels.
  LevelSelection::instance().CurrentLevel += 1;  // the level selection then picks its own starting level
  engine().loadScene("LevelSelection");
}

void GameOver::Restart() { leaveFor("GamePlayScene"); }

void GameOver::mainmenu() { leaveFor("MainMenu"); }

void GameOver::PlayUIButtonSound() { sibling<engine::AudioSource>(*this).PlayOneShot(buttonSound, 1); }

void GameOver::reflect(engine::TypeBuilder<GameOver>& t) {
  t.field("LevelcompleteDialouge", &GameOver::LevelcompleteDialouge);
  t.field("LevelfailedDialouge", &GameOver::LevelfailedDialouge);
  t.field("LevelscoreText", &GameOver::LevelscoreText);
  t.field("LevelRewardText", &GameOver::LevelRewardText);
  t.field("TotalscoreText", &GameOver::TotalscoreText);
  t.field("TotalBalance", &GameOver::TotalBalance);
  t.field("nextbutton", &GameOver::nextbutton);
  t.field("loading", &GameOver::loading);
  t.field("successSound", &GameOver::successSound);
  t.field("failSound", &GameOver::failSound);
  t.field("buttonSound", &GameOver::buttonSound);
  t.op("LevelComplete", &GameOver::LevelComplete);
  t.op("LevelFailed", &GameOver::LevelFailed);
  t.op("NextLevel", &GameOver::NextLevel);
  t.op("Restart", &GameOver::Restart);
  t.op("mainmenu", &GameOver::mainmenu);
  t.op("PlayUIButtonSound", &GameOver::PlayUIButtonSound);
}

TORVANE_DEFINE_TYPE(GameOver)

}  // namespace torvane
