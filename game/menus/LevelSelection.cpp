#include "menus/LevelSelection.h"

#include <string>

#include "core/Session.h"
#include "core/SoundManager.h"
#include "engine/Engine.h"
#include "engine/EventList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/MenuSupport.h"
#include "mission/CampaignLevel.h"
#include "mission/SceneChain.h"

namespace torvane {

namespace {
constexpr double kPlayWaitBeforeAd = 1.5;
constexpr double kPlayWaitAfterAd = 1.5;
constexpr double kBackWaitBeforeAd = 1;
constexpr double kBackWaitAfterAd = 2;
constexpr float kMenuMusicVolume = 0.9f;
constexpr int kLockChild = 1;
constexpr const char* kButtonNumber = "Face/Number";  // where a level button shows its number
}  // namespace

LevelSelection::CrossScene& LevelSelection::instance() {
  auto& latest = Session::current().levelSelection;
  if (!latest) throw engine::NullReference("no level selection has been made in this run");
  return *latest;
}

bool LevelSelection::hasInstance() { return Session::current().levelSelection.has_value(); }

void LevelSelection::SetLevelSelectionInstance() {
  Session::of(engine()).levelSelection = CrossScene{engine::Ref<LevelSelection>(this), 1, totalLevels};
}

// ---- creation: the buttons, one per level of the table ----------------------------------------

void LevelSelection::awake() {
  if (levelButton && levelList) makeLevelButtons();
  SetLevelSelectionInstance();
}

void LevelSelection::makeLevelButtons() {
  // The mission controller's table runs to the highest level number its level files give.
  const std::vector<CampaignLevelInfo> campaign = campaignLevels(engine());
  totalLevels = campaign.empty() ? 0 : campaign.back().number;
  levels.clear();
  for (int n = 1; n <= totalLevels; ++n) {
    engine::GameObject* copy = engine().instantiate(*levelButton, levelList.get());
    copy->setName("Level " + std::to_string(n));
    if (engine::Transform* number = copy->transform().find(kButtonNumber))
      firstTextOf(number->gameObject()).setText(std::to_string(n));
    auto* button = copy->getComponent<engine::Button>();
    if (!button) throw engine::NullReference("the level button template has no Button on its root");
    button->onClick.add({engine::Ref<engine::GameObject>(&gameObject()), "LevelSelection", "PlayLevel", engine::OpArg(n)});
    levels.emplace_back(button);
  }
}

// ---- first frame ------------------------------------------------------------------------------

void LevelSelection::start() {
  // From here on the menus choose the levels: `--level N` started only the first gameplay scene.
  Session::of(engine()).commandLineLevel = 0;
  instance().CurrentLevel = progress().levelsUnlocked;
  openUnlockedLevels();
  if (SoundManager::Instance) {
    SoundManager::Instance->PlayMenuAudio();
    SoundManager::Instance->SetVolume(kMenuMusicVolume);
  }
  measureInternet(engine());
}

// Every level up to the highest unlocked one opens; the buttons of higher levels stay as the scene
// gives them. After the last level is won the count runs one past the buttons.
void LevelSelection::openUnlockedLevels() {
  const int unlocked = progress().levelsUnlocked;
  for (int i = 0; i < unlocked && i < totalLevels && i < static_cast<int>(levels.size()); ++i) {
    engine::Button& button = *levels[static_cast<std::size_t>(i)];
    button.setInteractable(true);
    if (engine::Transform* lock = button.transform().child(kLockChild)) lock->gameObject().setActive(false);
  }
}

// ---- leaving ----------------------------------------------------------------------------------

void LevelSelection::PlayLevel(int LevelNo) {
  instance().CurrentLevel = LevelNo;
  PlayUIButtonSound();
  PlayGame();
}

void LevelSelection::PlayGame() {
  // Once every level is won the chosen level is one past the table: the last level is played.
  CrossScene& chosen = instance();
  if (chosen.CurrentLevel > totalLevels && totalLevels > 0) chosen.CurrentLevel = totalLevels;
  show(Loading, true);
  PlayUIButtonSound();
  startRoutine("loadscene", loadscene());
}

engine::Routine LevelSelection::loadscene() {
  return waitAroundAd(engine(), kPlayWaitBeforeAd, kPlayWaitAfterAd, [this] {
    if (instance().CurrentLevel <= progress().levelsUnlocked) return engine().loadScene("GameplayScene");
    // A level that is not open yet is not started, and the screen is given back to the player.
    engine::Debug::log("LevelSelection: level " + std::to_string(instance().CurrentLevel) + " is not unlocked");
    show(Loading, false);
  });
}

void LevelSelection::back() {
  show(Loading, true);
  PlayUIButtonSound();
  startRoutine("loadscene2", loadscene2());
}

engine::Routine LevelSelection::loadscene2() {
  return waitAroundAd(engine(), kBackWaitBeforeAd, kBackWaitAfterAd, [this] { engine().loadScene("Mainmenu"); });
}

void LevelSelection::PlayUIButtonSound() { playClick(*this, buttonSound); }

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
  t.field("totalLevels", &LevelSelection::totalLevels, engine::FieldUse::Both)
      .field("UnlockLevel", &LevelSelection::UnlockLevel)
      .field("levels", &LevelSelection::levels, engine::FieldUse::Both)
      .field("levelDescription", &LevelSelection::levelDescription)
      .field("activescene", &LevelSelection::activescene)
      .field("activeInnerImage", &LevelSelection::activeInnerImage)
      .field("lockImage", &LevelSelection::lockImage)
      .field("Loading", &LevelSelection::Loading)
      .field("buttonSound", &LevelSelection::buttonSound)
      .field("levelNumberText", &LevelSelection::levelNumberText)
      .field("particle", &LevelSelection::particle)
      .field("allowInteraction", &LevelSelection::allowInteraction)
      .field("levelButton", &LevelSelection::levelButton)
      .field("levelList", &LevelSelection::levelList);
  t.op("SetLevelSelectionInstance", &LevelSelection::SetLevelSelectionInstance);
  t.op("PlayLevel", &LevelSelection::PlayLevel);
  t.op("PlayGame", &LevelSelection::PlayGame);
  t.op("back", &LevelSelection::back);
  t.op("PlayUIButtonSound", &LevelSelection::PlayUIButtonSound);
}

TORVANE_DEFINE_TYPE(LevelSelection)

}  // namespace torvane
