#include "mission/GamePlay.h"

#include <algorithm>
#include <utility>

#include "actors/ArcherTargetParent.h"
#include "actors/LevelWind.h"
#include "ads/GoogleAdMobController.h"
#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "core/SingltonClass.h"
#include "core/SoundManager.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "menus/ControlsPage.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "mission/CampaignLevel.h"
#include "mission/CombatFeedback.h"
#include "mission/GameOver.h"
#include "mission/LeaderBoard.h"
#include "mission/LevelChecks.h"
#include "mission/ModelInventory.h"
#include "mission/SceneChain.h"
#include "mission/SurvivalArena.h"
#include "mission/TimerScript.h"
#include "mission/UseButton.h"
#include "shooter/BulletCamera.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/LookController.h"
#include "shooter/NPCDamage.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"
#include "story/CutsceneRunner.h"
#include "story/MissionTextTyping.h"
#include "story/StoryStarterPanel.h"
#include "touch/TouchControls.h"

namespace torvane {

using engine::GameObject;
using engine::Ref;

engine::Ref<GamePlay> GamePlay::instance;

namespace {

constexpr double kGetReadySeconds = 3;
constexpr double kCompletionDelay = 1;
constexpr double kCelebrationDelay = 2;
constexpr double kLeaderboardDelay = 4;
constexpr double kResultSceneDelay = 4;
constexpr double kLossDelay = 2;
constexpr double kDeathDelay = 4;
constexpr double kCivilianDeathDelay = 3;
constexpr int kTestModeWeapons[] = {0, 1, 2, 3, 4};
constexpr int kTestModeDrawnSlot = 2;
constexpr int kReserveAmmo = 999;
constexpr float kGameplayMusicVolume = 0.4f;
constexpr float kAlarmVolume = 0.7f;
constexpr float kBombHoldStepSeconds = 0.03f;
constexpr int kVictoryStates = 5;
constexpr int kBigRewardAmount = 9;  // rewards this large ring the controller's clip
constexpr const char* kDone = "Done";
constexpr const char* kResultScene = "GameOver";

// Framework weapon slot of each shop weapon (shop weapon i → kShopWeaponSlots[i]).
constexpr int kShopWeaponSlots[] = {2, 3, 4, 5, 6, 8};
constexpr int kShopWeaponsDrawable = 5;

void show(const Ref<GameObject>& object, bool shown) { object->setActive(shown); }

// The first text on an object or below it (hidden ones too: a hidden counter keeps its figure).
engine::Text& firstText(const Ref<GameObject>& object) {
  if (auto* text = object->getComponentInChildren<engine::Text>(true)) return *text;
  throw engine::NullReference("'" + object->name() + "' has no text");
}

// A component that the scene puts on a referenced object.
template <class T>
T& componentOn(const Ref<GameObject>& object) {
  if (T* found = object->getComponent<T>()) return *found;
  throw engine::NullReference("'" + object->name() + "' has no " + T::staticType().name);
}

std::string outOf(int value, int maximum) { return std::to_string(value) + " / " + std::to_string(maximum); }

bool isCampaign() { return MainMenuu::gameMode() != MainMenuu::GameMode::Survival; }

// Levels are set up only on the platforms the game ships on; a build for another platform needs
// its own entry here.
bool setsUpLevels(engine::RuntimePlatform platform) {
  using P = engine::RuntimePlatform;
  switch (platform) {
    case P::Android:
    case P::IPhonePlayer:
    case P::WindowsEditor:
    case P::LinuxPlayer:
    case P::LinuxHeadless:
      return true;
  }
  return false;
}

}  // namespace

// ---- records ----------------------------------------------------------------------------------

void GamePlay::UI::reflect(engine::RecordBuilder<UI>& r) {
  r.field("autoFireToggle", &UI::autoFireToggle)
      .field("autoFireOff", &UI::autoFireOff)
      .field("autoFireOn", &UI::autoFireOn)
      .field("startLevelInstructionPanel", &UI::startLevelInstructionPanel)
      .field("endLevelInstructionPanel", &UI::endLevelInstructionPanel)
      .field("tutorialPanel", &UI::tutorialPanel)
      .field("topPanel", &UI::topPanel)
      .field("notifierText", &UI::notifierText)
      .field("skipCutsceneBtn", &UI::skipCutsceneBtn)
      .field("notifierPanel", &UI::notifierPanel)
      .field("actionComments", &UI::actionComments)
      .field("interactBtn", &UI::interactBtn)
      .field("storyPanel", &UI::storyPanel)
      .field("cfUseBtn", &UI::cfUseBtn)
      .field("pauseBtn", &UI::pauseBtn)
      .field("freeModePauseBtn", &UI::freeModePauseBtn)
      .field("gotScorePopUp", &UI::gotScorePopUp)
      .field("gotCoinPopUp", &UI::gotCoinPopUp)
      .field("totalScoreText", &UI::totalScoreText)
      .field("targetScoreText", &UI::targetScoreText)
      .field("targetBottlesText", &UI::targetBottlesText)
      .field("counterText", &UI::counterText)
      .field("windPanel", &UI::windPanel)
      .field("readyUI", &UI::readyUI)
      .field("successUI", &UI::successUI)
      .field("leaderBoard", &UI::leaderBoard);
}

void GamePlay::SurvivalMode::reflect(engine::RecordBuilder<SurvivalMode>& r) {
  r.field("playerPosition", &SurvivalMode::playerPosition)
      .field("survivalManager", &SurvivalMode::survivalManager)
      .field("props", &SurvivalMode::props)
      .field("description", &SurvivalMode::description)
      .field("waveUI", &SurvivalMode::waveUI)
      .field("recordPanel", &SurvivalMode::recordPanel)
      .field("currentTime", &SurvivalMode::currentTime)
      .field("recordTime", &SurvivalMode::recordTime);
}

// ---- small lookups ----------------------------------------------------------------------------

Levels* GamePlay::currentLevelEntry() {
  const int n = LevelSelection::instance().CurrentLevel;
  if (n < 1 || n > static_cast<int>(level.size())) return nullptr;
  return &level[static_cast<std::size_t>(n - 1)];
}

shooter::FPSPlayer& GamePlay::playerBody() const { return componentOn<shooter::FPSPlayer>(player); }

void GamePlay::hideTouchControlsAndCrosshair() { view_.set({.touchControls = false, .crosshair = false}); }

engine::AudioSource* GamePlay::ownAudio() const { return getComponent<engine::AudioSource>(); }

bool GamePlay::isBombInteraction() const {
  return interactionType == InteractionType::BombPlant || interactionType == InteractionType::BombDiffuse;
}

void GamePlay::showTouchControls() { view_.set({.touchControls = true}); }

void GamePlay::hideTouchControls() { view_.set({.touchControls = false}); }

// ---- creation and the first frame -------------------------------------------------------------

void GamePlay::awake() {
  instance.reset(this);
  takeLevelFiles();
  if (startsInTestMode()) setUpTestMode();
  if (setsUpLevels(engine().application().platform())) setUpLevelOrArena();
  prepareOpening();
  holdUntilStart();
  OnDestroyNPCEvent.addListener([] {
    if (instance) instance->OnDestroyTarget();
  });
}

// `torvane --level N` starts the scene in its test set-up on level N, and so does a start without
// the menus (no level chosen in this run); otherwise the scene's own flag decides.
bool GamePlay::startsInTestMode() {
  if (const int asked = Session::of(engine()).commandLineLevel; asked > 0) {
    testing = true;
    debuglevel = asked;
  }
  if (!LevelSelection::hasInstance()) testing = true;
  return testing;
}

// ---- level files ------------------------------------------------------------------------------

namespace {
constexpr int kMostLevels = 999;  // a level number past this is a typing error, not a level
}

// The scene lists its levels as copies of their level files: the level table, the start points and
// the briefings come from them, entry n − 1 from level n (a number with no file leaves its entry
// empty). A scene without level files keeps the table it sets itself. The survival arena's file
// gives the survival group its start point, manager, props and description.
void GamePlay::takeLevelFiles() {
  std::vector<CampaignLevel*> files = engine().findObjectsOfType<CampaignLevel>(true);
  std::erase_if(files, [this](const CampaignLevel* file) {
    if (file->number >= 1 && file->number <= kMostLevels) return false;
    engine().log().error("GamePlay: the level file of '" + file->gameObject().name() + "' has level number " +
                         std::to_string(file->number));
    return true;
  });
  if (!files.empty()) {
    std::size_t count = 0;
    for (const CampaignLevel* file : files) count = std::max(count, static_cast<std::size_t>(file->number));
    level.assign(count, Levels{});
    PlayerPositions.assign(count, {});
    briefings_.assign(count, {});
    for (const CampaignLevel* file : files) {
      const auto at = static_cast<std::size_t>(file->number - 1);
      level[at] = file->tableEntry();
      PlayerPositions[at] = file->startPoint;
      briefings_[at] = file->briefing;
    }
    // The briefing panel on the start panel shows them.
    if (auto* briefing = UIContainer.startLevelInstructionPanel ? UIContainer.startLevelInstructionPanel->getComponent<MissionTextTyping>() : nullptr)
      briefing->story = briefings_;
  }
  if (const SurvivalArena* arena = engine().findObjectOfType<SurvivalArena>(true)) {
    survivalMode.playerPosition = arena->playerPosition;
    survivalMode.survivalManager = arena->survivalManager;
    survivalMode.props.reset(&arena->gameObject());
    survivalMode.description = arena->description;
  }
}

std::string GamePlay::briefingOf(int n) const {
  return n >= 1 && n <= static_cast<int>(briefings_.size()) ? briefings_[static_cast<std::size_t>(n - 1)] : std::string();
}

// The gameplay scene started on its own: stand-ins for the menus it would have come through.
void GamePlay::setUpTestMode() {
  auto* menu = gameObject().addComponent<MainMenuu>();
  menu->setEnabled(false);
  menu->SetMainMenuInstance();
  auto* levels = gameObject().addComponent<LevelSelection>();
  levels->setEnabled(false);
  levels->SetLevelSelectionInstance();
  LevelSelection::instance().CurrentLevel = debuglevel;
}

void GamePlay::setUpLevelOrArena() {
  if (!isCampaign()) {
    show(survivalMode.props, true);
    placePlayerAt(*survivalMode.playerPosition);
    return;
  }
  const int n = LevelSelection::instance().CurrentLevel;
  Levels* entry = currentLevelEntry();
  if (!entry || !entry->LevelsObject || n > static_cast<int>(PlayerPositions.size()) ||
      !PlayerPositions[static_cast<std::size_t>(n - 1)]) {
    engine().log().error("GamePlay: level " + std::to_string(n) + " is not in the level table");
    return;
  }
  show(entry->LevelsObject, true);
  show(campaignModeProps, true);
  CurrentLevelPlaying = n;
  placePlayerAt(*PlayerPositions[static_cast<std::size_t>(n - 1)]);
}

void GamePlay::placePlayerAt(const engine::Transform& point) {
  player->transform().setPositionAndRotation(point.position(), point.rotation());
}

void GamePlay::start() {
  SetPlayerWeapons();
  SetPlayerSetting();
  GiveLevelWind(*this);
  hideTouchControls();
  leveldone = false;
  if (SoundManager::Instance) {
    SoundManager::Instance->PlayGameplayAudio1();
    SoundManager::Instance->SetVolume(kGameplayMusicVolume);
  }
  show(UIContainer.readyUI, true);
  holdPlayerUntilStart();
  invoke(&GamePlay::InitialLevelSetting, kGetReadySeconds);
  if (GoogleAdMobController::instance()) GoogleAdMobController::instance()->RefreshInternet();
  playOpening();
}

void GamePlay::SetPlayerWeapons() {
  const std::vector<int> owned = testing ? std::vector<int>(std::begin(kTestModeWeapons), std::end(kTestModeWeapons))
                                         : MainMenuu::Instance().weaponSelection.GetUnlockedWeaponsList();
  std::vector<int> slots;
  for (int weapon : owned)
    if (weapon >= 0 && weapon < static_cast<int>(std::size(kShopWeaponSlots)))
      slots.push_back(kShopWeaponSlots[weapon]);
  int drawn = kTestModeDrawnSlot;
  if (!testing) {
    const int selected = MainMenuu::Instance().weaponSelection.CurrentWeaponID();
    drawn = selected >= 0 && selected < kShopWeaponsDrawable ? kShopWeaponSlots[selected] : 0;
  }
  shooter::PlayerWeapons* inventory = playerBody().inventory();
  if (!inventory) throw engine::NullReference("the player has no weapon inventory");
  inventory->GiveWeapons(slots);
  inventory->DrawWeapon(drawn);
  inventory->EnableWeapon(drawn);
  inventory->SetReserveAmmo(kReserveAmmo);
}

void GamePlay::SetPlayerSetting() {
  if (isCampaign()) return;
  // Survival turns through full circles; a rig without a look controller keeps its limits.
  engine::Transform* rig = mainCamera ? mainCamera->transform().parent() : nullptr;
  auto* look = rig ? rig->gameObject().getComponent<shooter::LookController>() : nullptr;
  if (!look) return;
  look->maximumX = 360;
  look->minimumX = -360;
}

void GamePlay::InitialLevelSetting() {
  if (isOpening()) {  // the level begins once its opening has handed back
    setUpHeld_ = true;
    return;
  }
  if (isCampaign()) {
    show(UIContainer.topPanel, true);
    if (SingltonClass::Instance())
      firstText(UIContainer.totalScoreText).setText(std::to_string(progress().balance));
    if (Levels* entry = currentLevelEntry()) {
      ammunitionShown_.clear();  // written afresh
      showAmmunition();
      writeScoreCounters();
      // The range counter (score in targets) means something only where there is a score to reach.
      if (UIContainer.targetBottlesText) show(UIContainer.targetBottlesText, entry->targetScore > 0);
    }
  } else {
    show(UIContainer.topPanel, false);
    show(UIContainer.freeModePauseBtn, true);
  }
  SkipCutscene(true);
  StartLevel();
  show(UIContainer.readyUI, false);
}

void GamePlay::StartLevel() { showTouchControls(); }

// ---- every frame ------------------------------------------------------------------------------

void GamePlay::update() {
  if (player) updateAutoFire();
  showAmmunition();
  holdInteractWithKey();
  const engine::Input& input = engine().input();
  if (input.getKeyDown(engine::Key::K) && developerKeysOn(engine())) OnLevelComplete();
  // Held, the back button pauses again on every frame; not the press that closes the controls page.
  // A tap pressed and released between two frames (a slow frame) counts as held for its frame.
  const bool pauseKey = input.getButton("Pause") || input.getButtonDown("Pause");
  if (pauseKey && !ControlsPage::holdsBackKey(engine())) PauseButtonClick();
  engine().application().cursorLocked = wantsCapturedMouse();
  // A free pointer is for clicking the dialogs: its buttons do not shoot.
  engine().input().mouseButtonsForUi = !engine().application().cursorLocked;
}

// The next scene (the result, the menu) starts with the pointer free.
void GamePlay::onDisable() {
  engine().input().mouseButtonsForUi = false;
  engine().application().cursorLocked = false;
  shooter::NPCRegistry::of(engine()).holdOff(false);  // the hold belongs to this mission
}

// On a desktop the captured mouse stands in for the touch controls: it is free whenever they are
// away, the game stands still or a panel of play waits for a click, so that dialogs can be clicked.
bool GamePlay::wantsCapturedMouse() const {
  auto* touch = touch::TouchControls::find(engine());
  return touch && touch->isShown() && engine().timeScale() > 0 && !panelWaitsForClick();
}

// The panels shown over play that wait for a click: the briefing's START, the story panel, the
// objective notifier's OK and the end-of-level panel's continue.
bool GamePlay::panelWaitsForClick() const {
  for (const GameObject* panel : {UIContainer.startLevelInstructionPanel.get(), UIContainer.storyPanel.get(),
                                  UIContainer.notifierPanel.get(), UIContainer.endLevelInstructionPanel.get()})
    if (panel && panel->activeInHierarchy()) return true;
  return false;
}

void GamePlay::updateAutoFire() {
  const bool on = UIContainer.autoFireToggle->isOn;
  playerBody().autoFire = on;
  UIContainer.autoFireOff->gameObject().setActive(!on);
  UIContainer.autoFireOn->gameObject().setActive(on);
}

bool GamePlay::GameStopped() {
  if (isCampaign()) return false;
  auto* timer = survivalMode.survivalManager->getComponent<TimerScript>();
  if (!timer) throw engine::NullReference("the survival manager has no TimerScript");
  timer->StopTimer();
  survivalMode.recordPanel->gameObject().setActive(true);
  survivalMode.currentTime->setText(timer->GetPlayerTime());
  survivalMode.recordTime->setText(timer->GetRecordTime());
  return true;
}

// ---- presentation hand-overs ------------------------------------------------------------------

void GamePlay::HideControlAndCanvas() { view_.set({.canvas = false, .touchControls = false, .crosshair = false}); }

void GamePlay::ShowControlAndCanvas() { view_.set({.canvas = true, .touchControls = true, .crosshair = true}); }

void GamePlay::SkipCutscene(bool isLevelStartCutscene) {
  view_.leave(ViewMode::Cutscene);
  view_.set({.cutsceneCamera = false, .firstPersonCamera = true, .invulnerable = false, .canvas = true, .crosshair = true});
  show(UIContainer.skipCutsceneBtn, false);
  // After the level-start cutscene the touch controls come back through StartLevel().
  if (!isLevelStartCutscene) ShowControlAndCanvas();
  PlayUIButtonSound();
  if (isLevelStartCutscene) advanceOpening();
}

void GamePlay::RunCutscene(std::string anim) {
  view_.enter(ViewMode::Cutscene);
  if (auto* animator = cutsceneCamera->getComponent<engine::Animator>()) animator->Play(anim);
  HideControlAndCanvas();
}

void GamePlay::RunLevelStartCutscene() {
  show(UIContainer.skipCutsceneBtn, true);
  view_.enter(ViewMode::Cutscene);
  HideControlAndCanvas();
  // Last: a list with no shots hands back at once, and nothing after it may undo the hand-back.
  if (auto* runner = cutsceneManager->getComponent<CutsceneRunner>()) runner->Execute(LevelSelection::instance().CurrentLevel);
}

void GamePlay::RunAfterStory() { SkipCutscene(true); }

// ---- the level's opening ----------------------------------------------------------------------
// A campaign level may open on its story panel (a StoryStarterPanel in its group) and on its
// level-start cutscene (the cutscene runner has shots for it): from the first frame, in that
// order, each in the cutscene view and each ending with a level-start hand-back. Until the last
// has handed back, the start panel stays away and the get-ready set-up waits.

bool GamePlay::levelHasCutscene() const {
  const CutsceneRunner* runner = cutsceneManager ? cutsceneManager->getComponent<CutsceneRunner>() : nullptr;
  return runner && runner->hasCutscene(LevelSelection::instance().CurrentLevel);
}

// On creation, before the start panel's first frame: a panel that opens later must not have
// begun its briefing behind the opening.
void GamePlay::prepareOpening() {
  const Levels* entry = isCampaign() && LevelSelection::hasInstance() ? currentLevelEntry() : nullptr;
  if (!entry || !entry->LevelsObject || !entry->LevelsObject->activeInHierarchy()) return;
  if (entry->LevelsObject->getComponentInChildren<StoryStarterPanel>())
    opening_ = Opening::Story;
  else if (levelHasCutscene())
    opening_ = Opening::Cutscene;
  if (isOpening() && UIContainer.startLevelInstructionPanel) show(UIContainer.startLevelInstructionPanel, false);
}

void GamePlay::playOpening() {
  if (opening_ == Opening::Story) view_.enter(ViewMode::Cutscene);  // the story panel over the cutscene view
  if (opening_ == Opening::Cutscene) RunLevelStartCutscene();
}

// A level-start hand-back: the story is followed by the level's cutscene; after the last part the
// start panel opens and a set-up that came due meanwhile runs.
void GamePlay::advanceOpening() {
  if (opening_ == Opening::Done) return;
  if (opening_ == Opening::Story && levelHasCutscene()) {
    opening_ = Opening::Cutscene;
    RunLevelStartCutscene();
    return;
  }
  opening_ = Opening::Done;
  if (UIContainer.startLevelInstructionPanel) show(UIContainer.startLevelInstructionPanel, true);
  if (std::exchange(setUpHeld_, false)) InitialLevelSetting();
}

void GamePlay::RunTutorial() {
  engine::Transform& pages = UIContainer.tutorialPanel->transform();
  const int p = tutorialProgress;
  if (p < pages.childCount()) {
    if (p > 0) pages.child(p - 1)->gameObject().setActive(false);
    pages.child(p)->gameObject().setActive(true);
    tutorialProgress = p + 1;
  } else {
    show(UIContainer.tutorialPanel, false);
  }
  showTouchControls();
  PlayUIButtonSound();
}

void GamePlay::SkipTutorial() { show(UIContainer.tutorialPanel, false); }

void GamePlay::HideStartInstructionPanel() {
  show(UIContainer.startLevelInstructionPanel, false);
  StartLevel();
  PlayUIButtonSound();
  releaseAtStart();
  startMissionClock();
}

// ---- ammunition ------------------------------------------------------------------------------
// The mission is lost on ammunition only once nothing the player carries can fire any more: every
// gun, bow and grenade is out, in the magazine and in reserve (a knife is no ammunition: a level
// of limited rounds is lost when they are spent). The weapon in hand running dry is put away for a
// loaded one, as a player would.

namespace {

// A carried gun, bow or grenade with a round in the magazine or in reserve.
bool loaded(const shooter::WeaponBehaviour& weapon) {
  return weapon.haveWeapon && !weapon.isMelee() && (weapon.bulletsLeft > 0 || weapon.ammo > 0);
}

// The weapon in hand, or none.
const shooter::WeaponBehaviour* weaponInHand(const GameObject* player) {
  const auto* body = player ? player->getComponent<shooter::FPSPlayer>() : nullptr;
  const shooter::PlayerWeapons* weapons = body ? body->inventory() : nullptr;
  return weapons ? weapons->currentWeaponBehaviour() : nullptr;
}

}  // namespace

void GamePlay::afterFireAction(shooter::WeaponBehaviour& weapon) {
  showAmmunition();
  shooter::PlayerWeapons* weapons = weapon.inventory();
  if (!weapons || weapon.isMelee() || loaded(weapon)) return;
  shooter::WeaponBehaviour* next = weaponToDrawWhenDry(*weapons);
  if (next && weapons->currentWeaponBehaviour() == &weapon) weapons->StartSelectWeapon(next->weaponNumber);
  if (next || outOfAmmunition_) return;
  outOfAmmunition_ = true;  // raised once: the dry clicks that follow change nothing
  NoAmmoAlert();
}

// A loaded gun or bow first (in slot order), then the grenades; none when nothing is left.
shooter::WeaponBehaviour* GamePlay::weaponToDrawWhenDry(const shooter::PlayerWeapons& weapons) {
  shooter::WeaponBehaviour* thrown = nullptr;
  for (int slot : weapons.carriedSlots()) {
    shooter::WeaponBehaviour* w = weapons.weaponAt(slot);
    if (!loaded(*w)) continue;
    if (w->fireMode != shooter::FireMode::Thrown) return w;
    if (!thrown) thrown = w;
  }
  return thrown;
}

// The counter shows the magazine and the reserve of the weapon in hand ("12 / 24"; "-" for a blade
// or bare hands), rewritten whenever they change: a shot, a reload,
// another weapon drawn or picked up. Between changes it keeps whatever else it was given (a bomb's
// countdown).
void GamePlay::showAmmunition() {
  if (!UIContainer.counterText || !currentLevelEntry()) return;
  const shooter::WeaponBehaviour* weapon = weaponInHand(player.get());
  if (!weapon) return;
  const std::string shown = ammunitionText(*weapon, " / ");
  if (shown == ammunitionShown_) return;
  ammunitionShown_ = shown;
  firstText(UIContainer.counterText).setText(shown);
}

// ---- the wait for START -----------------------------------------------------------------------
// A scene with a briefing panel begins its mission when the player closes it, whatever came first
// (the story, the level-start cutscene, the get-ready pause): until then the level's enemies leave
// the player alone, the bombs already in place are not lit, the mission clock waits, and the player
// neither walks nor shoots (so the waiting is no head start for either side).

void GamePlay::holdUntilStart() {
  if (!UIContainer.startLevelInstructionPanel) return;
  waitingForStart_ = true;
  shooter::NPCRegistry::of(engine()).holdOff(true);
}

void GamePlay::holdPlayerUntilStart() {
  if (waitingForStart_) view_.set({.playerControls = false});
}

void GamePlay::releaseAtStart() {
  if (!std::exchange(waitingForStart_, false)) return;
  shooter::NPCRegistry::of(engine()).holdOff(false);
  view_.set({.playerControls = true});
}

// A level with a time limit (its table entry's totalTime) counts it down on its own clock from the
// moment the player presses START, not while the briefing still waits.
void GamePlay::startMissionClock() {
  Levels* entry = currentLevelEntry();
  if (!isCampaign() || !entry || entry->totalTime <= 0 || !entry->LevelsObject) return;
  if (auto* clock = entry->LevelsObject->getComponentInChildren<TimerScript>(true))
    clock->RunTimer(entry->totalTime);
  else
    engine().log().error("GamePlay: level " + std::to_string(CurrentLevelPlaying) + " has a time limit but no clock");
}

void GamePlay::PlayUIButtonSound() {
  if (sounds.empty()) return;
  if (auto* audio = ownAudio()) audio->PlayOneShot(sounds[0], 1);
}

// ---- the shooter framework's hooks ------------------------------------------------------------

// Connected while the controller is enabled; the framework's signals drop the connections when it
// is disabled or destroyed with its scene.
void GamePlay::onEnable() {
  shooter::Hooks& hooks = shooter::Hooks::of(engine());
  hooks.fireActionEnded.connect(*this, [this](shooter::WeaponBehaviour& weapon, int) { afterFireAction(weapon); });
  hooks.projectileLaunched.connect(*this, [this](shooter::WeaponBehaviour&, int) { showAmmunition(); });
  hooks.bulletCameraStarted.connect(*this, [this](shooter::BulletCamera&) { view_.enter(ViewMode::BulletCamera); });
  hooks.bulletCameraEnded.connect(*this, [this](shooter::BulletCamera&) { view_.leave(ViewMode::BulletCamera); });
  hooks.characterDied.connect(*this, [this](GameObject& character, bool headHit) { TargetKilled(character, headHit ? 1 : 0); });
  hooks.playerDied.connect(*this, [this](shooter::FPSPlayer&) {
    callOffPendingWin();
    HideControlAndCanvas();
    invoke(&GamePlay::PlayerDeath, kDeathDelay);
  });
  hooks.lowHealth.connect(*this, [this](shooter::FPSPlayer&, std::shared_ptr<const engine::AudioClip> clip) {
    rememberAndPlayAlarm(std::move(clip));
  });
  hooks.healthRecovered.connect(*this, [this](shooter::FPSPlayer&) { restoreClickClip(); });
  hooks.healthPickedUp.connect(*this, [this](GameObject& pickup) { ObjectiveAcheived(pickup.name()); });
  hooks.useButtonShown.connect(*this, [this](GameObject&, const shooter::UseItemInfo& info) {
    if (!UIContainer.cfUseBtn) return;
    GameObject& button = *UIContainer.cfUseBtn;
    button.setActive(true);
    if (auto* use = button.getComponent<UseButton>()) use->ShowUseImage(info.sprite, info.owned);
  });
  hooks.useButtonHidden.connect(*this, [this] { HidePickUpImage(); });
}

void GamePlay::rememberAndPlayAlarm(std::shared_ptr<const engine::AudioClip> clip) {
  engine::AudioSource& audio = sibling<engine::AudioSource>(*this);
  audio.Stop();
  audio.clip = std::move(clip);
  audio.Play();
  alarmRememberedVolume_ = audio.volume;
  audio.volume = kAlarmVolume;
}

void GamePlay::restoreClickClip() {
  engine::AudioSource& audio = sibling<engine::AudioSource>(*this);
  audio.Stop();
  audio.clip = sounds.empty() ? nullptr : sounds[0];
  audio.Play();
  audio.volume = alarmRememberedVolume_;
}

// ---- objectives and score ---------------------------------------------------------------------

void GamePlay::ObjectiveAcheived(std::string objective) {
  Levels* entry = currentLevelEntry();
  if (!entry) return;
  std::vector<std::string>& objectives = entry->objectives;
  if (!objective.empty()) {
    auto match = std::find(objectives.begin(), objectives.end(), objective);
    if (match != objectives.end()) *match = kDone;
  }
  const bool allDone = std::all_of(objectives.begin(), objectives.end(), [](const std::string& o) { return o == kDone; });
  if (!allDone) return;
  if (entry->targetScore > 0 && totalScore < entry->targetScore) return;
  const auto* body = player ? player->getComponent<shooter::FPSPlayer>() : nullptr;
  if (body && body->dead) return;  // a dead player wins nothing, even with the last objective done
  if (leveldone) return;  // the completion is scheduled once per mission
  leveldone = true;
  invoke(&GamePlay::OnLevelComplete, kCompletionDelay);
}

void GamePlay::TargetKilled(GameObject& obj, int rewardID) {
  if (obj.compareTag("Enemy")) Reward(rewardID, 0);
  ObjectiveAcheived(obj.name());
}

void GamePlay::Reward(int rewardID, int rewardAmount) {
  if (rewardAmount == 0) {
    rewardAmount = rewardID == 1 ? 1 : rewardID == 0 ? 5 : 0;
  } else if (rewardAmount >= kBigRewardAmount) {
    if (auto* audio = ownAudio()) audio->Play();
  }
  totalScore += rewardAmount;
  GiveScorePopUp(rewardID, rewardAmount, false);
  ObjectiveAcheived("");
  writeScoreCounters();
}

void GamePlay::writeScoreCounters() {
  Levels* entry = currentLevelEntry();
  if (!entry) return;
  firstText(UIContainer.targetScoreText).setText(outOf(totalScore, entry->targetScore));
  // The range counter shows the score in targets.
  const int perTarget = ArcherTargetParent::scoreEffect;
  firstText(UIContainer.targetBottlesText).setText(outOf(totalScore / perTarget, entry->targetScore / perTarget));
}

void GamePlay::GiveScorePopUp(int rewardID, int rewardAmount, bool loseScore) {
  if (rewardID == 1) {
    firstText(UIContainer.gotCoinPopUp).setText(std::to_string(rewardAmount));
    show(UIContainer.gotCoinPopUp, true);
  } else if (rewardID == 0) {
    const std::string amount = std::to_string(rewardAmount);
    firstText(UIContainer.gotScorePopUp).setText(loseScore ? "<color=red> - " + amount + "</color>" : amount);
    show(UIContainer.gotScorePopUp, true);
  }
}

void GamePlay::LoseMoney(int amount) {
  totalScore -= amount;
  GiveScorePopUp(0, amount, true);
}

void GamePlay::AmmoCount(int count) {
  Levels* entry = currentLevelEntry();
  if (!entry) return;
  firstText(UIContainer.counterText).setText(outOf(count, entry->totalAmmo));
}

void GamePlay::NoAmmoAlert() {
  hideTouchControlsAndCrosshair();
  invoke(&GamePlay::GameOverCall, kLossDelay);
}

void GamePlay::OnToggleCounterText(bool status) { show(UIContainer.counterText, status); }

void GamePlay::OnUpdateCounterText(std::string msg) { firstText(UIContainer.counterText).setText(std::move(msg)); }

void GamePlay::RunObjectiveNotifier(std::string msg) {
  firstText(UIContainer.notifierPanel).setText(std::move(msg));
  show(UIContainer.notifierPanel, true);
  PlayUIButtonSound();
}

void GamePlay::DisableObjectiveNotifier() { show(UIContainer.notifierText, false); }

void GamePlay::HUDActionComment(std::string cmt, int) {
  show(UIContainer.actionComments, true);
  firstText(UIContainer.actionComments).setText(std::move(cmt));
}

void GamePlay::OnDestroyTarget() { HidePickUpImage(); }

void GamePlay::HidePickUpImage() {
  if (UIContainer.cfUseBtn) show(UIContainer.cfUseBtn, false);
}

// ---- winning and losing -----------------------------------------------------------------------

void GamePlay::OnLevelComplete() {
  hideTouchControlsAndCrosshair();
  leveldone = true;
  invoke(&GamePlay::LevelEndCelebration, kCelebrationDelay);
  if (SingltonClass::Instance()) {
    progress().balance += totalScore;
    SaveLoadManager::SaveData(progress());
  }
}

void GamePlay::GameOverCall() {
  if (leveldone) return;
  hideTouchControlsAndCrosshair();
  levelfail = true;
  invoke(&GamePlay::LevelEndCelebration, kCelebrationDelay);
}

void GamePlay::TimeUp() { GameOverCall(); }

void GamePlay::LevelEndCelebration() {
  cutsceneCamera->transform().setPositionAndRotation(thirdPersonCamPoint->position(), thirdPersonCamPoint->rotation());
  view_.enter(ViewMode::Celebration);
  HideControlAndCanvas();
  show(playerCutsceneModel, true);
  auto* model = playerCutsceneModel->getComponent<engine::Animator>();
  if (leveldone) {
    const int pose = engine().random().range(0, kVictoryStates);
    if (model) model->Play("Victory" + std::to_string(pose));
    GameOver::leveldone() = true;
    GameOver::levelfail() = false;
    show(UIContainer.endLevelInstructionPanel, true);
    invoke(&GamePlay::ShowLeaderboard, kLeaderboardDelay);
    if (auto* audio = ownAudio()) audio->Play();
    show(UIContainer.successUI, true);
  }
  if (levelfail) {
    if (model) model->Play("Defeat");
    GameOver::leveldone() = false;
    GameOver::levelfail() = true;
    invoke(&GamePlay::Gameover, kResultSceneDelay);
  }
}

void GamePlay::ShowLeaderboard() {
  show(UIContainer.leaderBoard, true);
  componentOn<LeaderBoard>(UIContainer.leaderBoard).ShowLeaderBoard();
}

void GamePlay::Gameover() {
  if (leveldone) return;
  GameOver::levelfail() = true;
  engine().log().info("failed");
  openResultScene();
  GameStopped();
}

void GamePlay::PlayerDeath() {
  GameOver::levelfail() = true;
  if (!GameStopped()) openResultScene();
}

void GamePlay::CivilianKilled(std::string msg) {
  RunObjectiveNotifier(std::move(msg));
  invoke(&GamePlay::PlayerDeath, kCivilianDeathDelay);
}

void GamePlay::HideEndInstructionPanel() {
  GameOver::leveldone() = true;
  show(UIContainer.endLevelInstructionPanel, false);
  PlayUIButtonSound();
  openResultScene();
}

void GamePlay::Success() { openResultScene(); }

void GamePlay::EndLevel() { openResultScene(); }

// The player died in the second between the last objective and the completion (caught in the
// blast the objective was waiting for): the death stands and the win is called off.
void GamePlay::callOffPendingWin() {
  if (!leveldone || !isInvoking(&GamePlay::OnLevelComplete)) return;
  cancelInvoke(&GamePlay::OnLevelComplete);
  leveldone = false;
}

// The Use key (E; a gamepad button through the key map) works the interact button as a finger
// does: held down while the button is offered it presses the button's hold events, let go it
// releases them, so a key hold and a HOLD-button hold run the same plant or defuse.
void GamePlay::holdInteractWithKey() {
  GameObject* button = UIContainer.interactBtn.get();
  auto* hold = button ? button->getComponent<engine::EventTrigger>() : nullptr;
  if (!hold) return;
  const engine::Input& input = engine().input();
  if (!interactKeyHeld_ && input.getButtonDown("Use") && button->activeInHierarchy() && engine().timeScale() > 0) {
    interactKeyHeld_ = true;
    hold->pointerDown.invoke();
  } else if (interactKeyHeld_ && !input.getButton("Use")) {
    interactKeyHeld_ = false;
    hold->pointerUp.invoke();
  }
}

// The result screen shows and counts the level's score: the mission's score goes with the flags.
void GamePlay::openResultScene() {
  GameOver::Levelscore() = totalScore;
  engine().loadScene(kResultScene);
}

// ---- pause and leaving ------------------------------------------------------------------------

void GamePlay::PauseButtonClick() {
  if (GoogleAdMobController::instance()) GoogleAdMobController::instance()->ShowInterstitialAd();
  view_.enter(ViewMode::Paused);
  show(PauseDialouge, true);
  PlayUIButtonSound();
}

void GamePlay::Resume() {
  view_.leave(ViewMode::Paused);
  show(PauseDialouge, false);
  PlayUIButtonSound();
}

void GamePlay::Restart() {
  engine().setTimeScale(1);
  engine().loadScene("GamePlayScene");
  PlayUIButtonSound();
}

void GamePlay::mainmenu() {
  engine().setTimeScale(1);
  engine().loadScene("MainMenu");
}

// ---- interactions -----------------------------------------------------------------------------

void GamePlay::ShowInteractBtn(GameObject& obj, std::shared_ptr<const engine::Sprite> interactImage,
                               InteractionType interactType) {
  interactedObject.reset(&obj);
  show(UIContainer.interactBtn, true);
  componentOn<UseButton>(UIContainer.interactBtn).ShowInteractImage(std::move(interactImage));
  const bool bomb = interactType == InteractionType::BombPlant || interactType == InteractionType::BombDiffuse;
  interactionType = bomb ? interactType : InteractionType::None;
}

void GamePlay::HideInteractBtn() {
  interactedObject.reset();
  show(UIContainer.interactBtn, false);
  if (isBombInteraction()) interactionType = InteractionType::None;
}

void GamePlay::Interaction(GameObject* interactFiller) {
  TriggerEvent* trigger = interactedObject ? interactedObject->getComponent<TriggerEvent>() : nullptr;
  if (trigger) trigger->Interact(interactFiller);
  if (interactionType == InteractionType::BombPlant) {
    if (trigger) trigger->stayTime = kBombHoldStepSeconds;
    if (auto* inventory = playerCutsceneModel->getComponent<ModelInventory>())
      modelInventoryItem = inventory->bombModel;
    else
      modelInventoryItem.reset();
    InteractionModeOn();
  } else if (interactionType == InteractionType::BombDiffuse) {
    if (trigger) trigger->stayTime = kBombHoldStepSeconds;
    InteractionModeOn();
  }
}

void GamePlay::InteractionOff() {
  if (interactedObject)
    if (auto* trigger = interactedObject->getComponent<TriggerEvent>()) trigger->InteractOff();
  // A defuse keeps the third-person view after a release; only its progress starts over.
  if (interactionType == InteractionType::BombPlant) InteractionModeOff();
}

void GamePlay::InteractionComplete() {
  if (interactionType == InteractionType::BombPlant) interactionType = InteractionType::None;
  InteractionModeOff();
}

void GamePlay::InteractionModeOn() {
  if (modelInventoryItem) show(modelInventoryItem, true);
  cutsceneCamera->transform().setPositionAndRotation(thirdPersonCamPoint->position(), thirdPersonCamPoint->rotation());
  engine::Transform& model = playerCutsceneModel->transform();
  if (interactedObject) {
    const engine::Vec3 target = interactedObject->transform().position();
    model.lookAt({target.x, model.position().y, target.z});
  }
  show(playerCutsceneModel, true);
  if (auto* animator = playerCutsceneModel->getComponent<engine::Animator>()) {
    if (interactionType == InteractionType::BombPlant) animator->Play("Plant");
    if (interactionType == InteractionType::BombDiffuse) animator->Play("Diffuse");
  }
  view_.enter(ViewMode::Interaction);
}

void GamePlay::InteractionModeOff() {
  if (modelInventoryItem) {
    show(modelInventoryItem, false);
    modelInventoryItem.reset();
  }
  show(playerCutsceneModel, false);
  if (auto* animator = playerCutsceneModel->getComponent<engine::Animator>()) animator->Play("Blend Tree");
  view_.leave(ViewMode::Interaction);
}

// ---- registry ---------------------------------------------------------------------------------

void GamePlay::reflect(engine::TypeBuilder<GamePlay>& t) {
  t.field("PauseDialouge", &GamePlay::PauseDialouge);
  t.state("leveldone", &GamePlay::leveldone);
  t.state("levelfail", &GamePlay::levelfail);
  t.field("level", &GamePlay::level, engine::FieldUse::Both);
  t.state("CurrentLevelPlaying", &GamePlay::CurrentLevelPlaying);
  t.field("playerList", &GamePlay::playerList);
  t.field("player", &GamePlay::player);
  t.field("playerCutsceneModel", &GamePlay::playerCutsceneModel);
  t.field("thirdPersonCamPoint", &GamePlay::thirdPersonCamPoint);
  t.field("mainCamera", &GamePlay::mainCamera);
  t.field("controls", &GamePlay::controls);
  t.field("controlJoystick", &GamePlay::controlJoystick);
  t.field("mainCanvas", &GamePlay::mainCanvas);
  t.field("crosshair", &GamePlay::crosshair);
  t.field("cutsceneManager", &GamePlay::cutsceneManager);
  t.field("PlayerPositions", &GamePlay::PlayerPositions);
  t.field("pauseButton", &GamePlay::pauseButton);
  t.field("Continue", &GamePlay::Continue);
  t.field("ContinueImage", &GamePlay::ContinueImage);
  t.field("forContinue", &GamePlay::forContinue);
  t.field("cash", &GamePlay::cash);
  t.field("ScoreBar", &GamePlay::ScoreBar);
  t.field("waitTime", &GamePlay::waitTime);
  t.field("achievements", &GamePlay::achievements);
  t.field("coins", &GamePlay::coins);
  t.field("sounds", &GamePlay::sounds);
  t.field("lastPosition", &GamePlay::lastPosition);
  t.field("checkpoint", &GamePlay::checkpoint);
  t.field("debuglevel", &GamePlay::debuglevel);
  t.field("nextNativeAd", &GamePlay::nextNativeAd);
  t.state("tutorialProgress", &GamePlay::tutorialProgress);
  t.state("totalScore", &GamePlay::totalScore);
  t.field("cutsceneCamera", &GamePlay::cutsceneCamera);
  t.state("interactedObject", &GamePlay::interactedObject);
  t.state("modelInventoryItem", &GamePlay::modelInventoryItem);
  t.state("interactionType", &GamePlay::interactionType);
  t.field("campaignModeProps", &GamePlay::campaignModeProps);
  t.field("survivalMode", &GamePlay::survivalMode);
  t.field("UIContainer", &GamePlay::UIContainer);
  t.field("testing", &GamePlay::testing);
  t.field("OnDestroyNPCEvent", &GamePlay::OnDestroyNPCEvent);
  t.check(checks::levelTable);

  t.op("InitialLevelSetting", &GamePlay::InitialLevelSetting);
  t.op("StartLevel", &GamePlay::StartLevel);
  t.op("SetPlayerWeapons", &GamePlay::SetPlayerWeapons);
  t.op("SetPlayerSetting", &GamePlay::SetPlayerSetting);
  t.op("GameStopped", &GamePlay::GameStopped);
  t.op("HideControlAndCanvas", &GamePlay::HideControlAndCanvas);
  t.op("ShowControlAndCanvas", &GamePlay::ShowControlAndCanvas);
  t.op("SkipCutscene", &GamePlay::SkipCutscene);
  t.op("RunCutscene", &GamePlay::RunCutscene);
  t.op("RunLevelStartCutscene", &GamePlay::RunLevelStartCutscene);
  t.op("RunAfterStory", &GamePlay::RunAfterStory);
  t.op("RunTutorial", &GamePlay::RunTutorial);
  t.op("SkipTutorial", &GamePlay::SkipTutorial);
  t.op("HideStartInstructionPanel", &GamePlay::HideStartInstructionPanel);
  t.op("PlayUIButtonSound", &GamePlay::PlayUIButtonSound);

  t.op("ObjectiveAcheived", &GamePlay::ObjectiveAcheived);
  t.op("LoseMoney", &GamePlay::LoseMoney);
  t.op("AmmoCount", &GamePlay::AmmoCount);
  t.op("NoAmmoAlert", &GamePlay::NoAmmoAlert);
  t.op("OnToggleCounterText", &GamePlay::OnToggleCounterText);
  t.op("OnUpdateCounterText", &GamePlay::OnUpdateCounterText);
  t.op("RunObjectiveNotifier", &GamePlay::RunObjectiveNotifier);
  t.op("DisableObjectiveNotifier", &GamePlay::DisableObjectiveNotifier);
  // Scene events carry one argument; the comment's sound index is not used anyway.
  t.op("HUDActionComment", &GamePlay::hudActionCommentOp);
  t.op("OnDestroyTarget", &GamePlay::OnDestroyTarget);
  t.op("HidePickUpImage", &GamePlay::HidePickUpImage);

  t.op("OnLevelComplete", &GamePlay::OnLevelComplete);
  t.op("GameOverCall", &GamePlay::GameOverCall);
  t.op("TimeUp", &GamePlay::TimeUp);
  t.op("LevelEndCelebration", &GamePlay::LevelEndCelebration);
  t.op("ShowLeaderboard", &GamePlay::ShowLeaderboard);
  t.op("Gameover", &GamePlay::Gameover);
  t.op("PlayerDeath", &GamePlay::PlayerDeath);
  t.op("CivilianKilled", &GamePlay::CivilianKilled);
  t.op("HideEndInstructionPanel", &GamePlay::HideEndInstructionPanel);
  t.op("Success", &GamePlay::Success);
  t.op("EndLevel", &GamePlay::EndLevel);
  t.op("PauseButtonClick", &GamePlay::PauseButtonClick);
  t.op("Resume", &GamePlay::Resume);
  t.op("Restart", &GamePlay::Restart);
  t.op("mainmenu", &GamePlay::mainmenu);

  t.op("HideInteractBtn", &GamePlay::HideInteractBtn);
  t.op("Interaction", &GamePlay::Interaction);
  t.op("InteractionOff", &GamePlay::InteractionOff);
  t.op("InteractionComplete", &GamePlay::InteractionComplete);
  t.op("InteractionModeOn", &GamePlay::InteractionModeOn);
  t.op("InteractionModeOff", &GamePlay::InteractionModeOff);
}

TORVANE_DEFINE_TYPE(GamePlay)

}  // namespace torvane
