#pragma once
// The mission controller: one per gameplay scene. It sets up the chosen level (or the survival
// arena), arms the player and hands over the controls after the get-ready pause; it owns the
// presentation state every mission feature shares (which camera is live, HUD, touch controls,
// crosshair, the player's invulnerability); it counts objectives and score, ends, pauses and
// restarts the mission, and drives hold-to-complete interactions in the third-person view.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "mission/Levels.h"
#include "mission/TriggerEvent.h"
#include "mission/ViewModes.h"

namespace engine {
class AudioSource;
class Camera;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace shooter {
class FPSPlayer;
class PlayerWeapons;
class WeaponBehaviour;
}  // namespace shooter

namespace torvane {

class GamePlay : public engine::Behaviour {
  TORVANE_COMPONENT(GamePlay, engine::Behaviour)
 public:
  using InteractionType = TriggerEvent::InteractionType;

  // The HUD's references.
  struct UI {
    engine::Ref<engine::Toggle> autoFireToggle;
    engine::Ref<engine::Image> autoFireOff;
    engine::Ref<engine::Image> autoFireOn;
    engine::Ref<engine::GameObject> startLevelInstructionPanel;
    engine::Ref<engine::GameObject> endLevelInstructionPanel;
    engine::Ref<engine::GameObject> tutorialPanel;  // each child is one page
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<engine::GameObject> notifierText;
    engine::Ref<engine::GameObject> skipCutsceneBtn;
    engine::Ref<engine::GameObject> notifierPanel;
    engine::Ref<engine::GameObject> actionComments;
    engine::Ref<engine::GameObject> interactBtn;  // carries a UseButton
    engine::Ref<engine::GameObject> storyPanel;
    engine::Ref<engine::GameObject> cfUseBtn;  // the touch controls' use button
    engine::Ref<engine::GameObject> pauseBtn;
    engine::Ref<engine::GameObject> freeModePauseBtn;
    engine::Ref<engine::GameObject> gotScorePopUp;
    engine::Ref<engine::GameObject> gotCoinPopUp;
    engine::Ref<engine::GameObject> totalScoreText;
    engine::Ref<engine::GameObject> targetScoreText;
    engine::Ref<engine::GameObject> targetBottlesText;
    engine::Ref<engine::GameObject> counterText;
    engine::Ref<engine::GameObject> windPanel;
    engine::Ref<engine::GameObject> readyUI;
    engine::Ref<engine::GameObject> successUI;
    engine::Ref<engine::GameObject> leaderBoard;  // carries a LeaderBoard

    static void reflect(engine::RecordBuilder<UI>& r);
  };

  // The survival arena's group.
  struct SurvivalMode {
    engine::Ref<engine::Transform> playerPosition;
    engine::Ref<engine::GameObject> survivalManager;  // carries the survival TimerScript
    engine::Ref<engine::GameObject> props;
    std::string description;
    engine::Ref<engine::Image> waveUI;
    engine::Ref<engine::Image> recordPanel;
    engine::Ref<engine::Text> currentTime;
    engine::Ref<engine::Text> recordTime;

    static void reflect(engine::RecordBuilder<SurvivalMode>& r);
  };

  static engine::Ref<GamePlay> instance;

  engine::Ref<engine::GameObject> PauseDialouge;
  bool leveldone = false;
  bool levelfail = false;
  std::vector<Levels> level;
  int CurrentLevelPlaying = 0;
  std::vector<engine::Ref<engine::GameObject>> playerList;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> playerCutsceneModel;
  engine::Ref<engine::Transform> thirdPersonCamPoint;
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<engine::GameObject> controls;
  engine::Ref<engine::GameObject> controlJoystick;
  engine::Ref<engine::GameObject> mainCanvas;
  engine::Ref<engine::GameObject> crosshair;
  engine::Ref<engine::GameObject> cutsceneManager;
  std::vector<engine::Ref<engine::Transform>> PlayerPositions;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> Continue;
  engine::Ref<engine::Image> ContinueImage;
  bool forContinue = false;
  engine::Ref<engine::Text> cash;
  engine::Ref<engine::GameObject> ScoreBar;
  float waitTime = 1;
  std::vector<engine::Ref<engine::GameObject>> achievements;
  std::vector<engine::Ref<engine::GameObject>> coins;
  std::vector<std::shared_ptr<const engine::AudioClip>> sounds;  // sounds[0]: the click
  engine::Ref<engine::Transform> lastPosition;
  bool checkpoint = false;
  int debuglevel = 1;

 private:
  float nextNativeAd = 1;
  int tutorialProgress = 0;
  int totalScore = 0;

 public:
  engine::Ref<engine::GameObject> cutsceneCamera;

 private:
  engine::Ref<engine::GameObject> interactedObject;
  engine::Ref<engine::GameObject> modelInventoryItem;
  InteractionType interactionType = InteractionType::None;

 public:
  engine::Ref<engine::GameObject> campaignModeProps;
  SurvivalMode survivalMode;

 private:
  UI UIContainer;

 public:
  bool testing = false;
  engine::EventList OnDestroyNPCEvent;

  // ---- level start and presentation -----------------------------------------------------------
  void InitialLevelSetting();
  void StartLevel();
  void SetPlayerWeapons();
  void SetPlayerSetting();
  bool GameStopped();
  void HideControlAndCanvas();
  void ShowControlAndCanvas();
  void SkipCutscene(bool isLevelStartCutscene);
  void RunCutscene(std::string anim);
  void RunLevelStartCutscene();
  void RunAfterStory();
  void RunTutorial();
  void SkipTutorial();
  void HideStartInstructionPanel();
  void PlayUIButtonSound();

  // ---- objectives, score and HUD outlets ------------------------------------------------------
  void ObjectiveAcheived(std::string objective);
  void TargetKilled(engine::GameObject& obj, int rewardID);
  void Reward(int rewardID, int rewardAmount);
  void GiveScorePopUp(int rewardID, int rewardAmount, bool loseScore);
  void LoseMoney(int amount);
  void AmmoCount(int count);
  void NoAmmoAlert();
  void OnToggleCounterText(bool status);
  void OnUpdateCounterText(std::string msg);
  void RunObjectiveNotifier(std::string msg);
  void DisableObjectiveNotifier();
  void HUDActionComment(std::string cmt, int soundIndex);
  void OnDestroyTarget();
  void HidePickUpImage();

  // ---- mission end, pause and leaving ---------------------------------------------------------
  void OnLevelComplete();
  void GameOverCall();
  void TimeUp();
  void LevelEndCelebration();
  void ShowLeaderboard();
  void Gameover();
  void PlayerDeath();
  void CivilianKilled(std::string msg);
  void HideEndInstructionPanel();
  void Success();
  void EndLevel();
  void PauseButtonClick();
  void Resume();
  void Restart();
  void mainmenu();

  // ---- interactions ---------------------------------------------------------------------------
  void ShowInteractBtn(engine::GameObject& obj, std::shared_ptr<const engine::Sprite> interactImage,
                       InteractionType interactType);
  void HideInteractBtn();
  void Interaction(engine::GameObject* interactFiller);
  void InteractionOff();
  void InteractionComplete();
  void InteractionModeOn();
  void InteractionModeOff();

  // ---- read-outs for the HUD's owners and for tests -------------------------------------------
  int score() const { return totalScore; }
  int tutorialPage() const { return tutorialProgress; }
  InteractionType currentInteraction() const { return interactionType; }
  engine::GameObject* interacted() const { return interactedObject.get(); }
  engine::GameObject* itemInModelHand() const { return modelInventoryItem.get(); }
  const UI& ui() const { return UIContainer; }
  // The presentation: the modes the scene's view is in, over the play view.
  ViewModes& viewModes() { return view_; }
  // The table entry of the level being played, or none when the chosen level has no entry.
  Levels* currentLevelEntry();
  // The briefing of campaign level `n` from its level file; empty when it has none.
  std::string briefingOf(int n) const;
  // The level's opening (its story panel, its level-start cutscene) is still playing.
  bool isOpening() const { return opening_ != Opening::Done; }
  // The mission waits for the player to close the briefing (START): until then nobody fights.
  bool waitsForStart() const { return waitingForStart_; }

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;
  static void reflect(engine::TypeBuilder<GamePlay>& t);

 private:
  void takeLevelFiles();
  bool startsInTestMode();
  void setUpTestMode();
  void setUpLevelOrArena();
  void placePlayerAt(const engine::Transform& point);
  void updateAutoFire();
  bool wantsCapturedMouse() const;
  bool panelWaitsForClick() const;
  void writeScoreCounters();
  void openResultScene();
  void startMissionClock();
  void callOffPendingWin();
  void holdInteractWithKey();
  void rememberAndPlayAlarm(std::shared_ptr<const engine::AudioClip> clip);
  void restoreClickClip();
  void showTouchControls();
  void hideTouchControls();
  void hideTouchControlsAndCrosshair();
  shooter::FPSPlayer& playerBody() const;
  engine::AudioSource* ownAudio() const;
  void hudActionCommentOp(std::string cmt) { HUDActionComment(std::move(cmt), 0); }
  bool isBombInteraction() const;

  // ---- ammunition ----
  void afterFireAction(shooter::WeaponBehaviour& weapon);
  void showAmmunition();
  shooter::WeaponBehaviour* weaponToDrawWhenDry(const shooter::PlayerWeapons& weapons);

  // ---- the wait for START ----
  void holdUntilStart();
  void holdPlayerUntilStart();
  void releaseAtStart();

  // ---- the level's opening ----
  enum class Opening { Story, Cutscene, Done };
  void prepareOpening();
  void playOpening();
  void advanceOpening();
  bool levelHasCutscene() const;

  std::vector<std::string> briefings_;  // entry n − 1: level n's, from the level files
  bool interactKeyHeld_ = false;  // the Use key holds the interact button
  float alarmRememberedVolume_ = 1;  // the source's volume before the low-health alarm
  Opening opening_ = Opening::Done;  // the part of the level's opening that plays
  bool setUpHeld_ = false;           // the get-ready set-up came due during the opening
  bool waitingForStart_ = false;     // the briefing has not been closed yet
  bool outOfAmmunition_ = false;     // the out-of-ammunition loss has been raised
  std::string ammunitionShown_;      // what the counter was last given to show of the ammunition
  ViewModes view_{*this};
};

}  // namespace torvane
