/*
 * Runs the main menu scene. On creation it publishes this controller and a copy of its weapon
 * record in the session; the first frame then fills in the money texts, music, sound icons and
 * save notice, and every later frame watches the back key. Buttons that leave the scene show the
 * loading object first and start a routine that waits around an ad before it loads the next scene.
 * Changes to coins or balance go into the shared progress data, are saved at once and only then
 * reach the texts. The static accessors read the session, so they work without a live controller.
 */
#include "menus/MainMenuu.h"

#include <string>

#include "ads/GoogleAdMobController.h"
#include "core/SaveLoadManager.h"
#include "core/Session.h"
#include "core/SingltonClass.h"
#include "core/SoundManager.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "menus/ControlsPage.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelection.h"
#include "menus/MenuSupport.h"
#include "menus/termandcondition.h"
#include "mission/SceneChain.h"

namespace torvane {

namespace {
constexpr double kFirstAdRequestDelay = 2;
constexpr double kPlayWaitBeforeAd = 1.5;
constexpr double kPlayWaitAfterAd = 2;
constexpr double kShopWaitBeforeAd = 1;
constexpr double kShopWaitAfterAd = 1;
constexpr float kMenuMusicVolume = 0.9f;
}  // namespace

// ---- the state that outlives the menu ---------------------------------------------------------

MainMenuu::CrossScene& MainMenuu::Instance() {
  // A static method has no engine() of its own to ask, hence the current session. The entry stays
  // empty until SetMainMenuInstance has run, so code that can run without a menu having been
  // created asks hasInstance() first.
  auto& latest = Session::current().mainMenu;
  if (!latest) throw engine::NullReference("no main menu has been created in this run");
  return *latest;
}

bool MainMenuu::hasInstance() { return Session::current().mainMenu.has_value(); }

MainMenuu::GameMode& MainMenuu::gameMode() { return Session::current().gameMode; }

int MainMenuu::WeaponSelection::CurrentWeaponID() const { return SingltonClass::Instance()->data->selectedCar; }

// Gives positions in carData, in table order. A null entry is left out but still takes up its
// number: owned, null, locked, owned gives {0, 3}.
std::vector<int> MainMenuu::WeaponSelection::GetUnlockedWeaponsList() const {
  std::vector<int> owned;
  const auto& cars = SingltonClass::Instance()->data->carData;
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i] && cars[i]->unlocked) owned.push_back(static_cast<int>(i));
  return owned;
}

// Hands on the reference that the prefab's controller returns, with no copy made here, so a change
// the caller makes goes to that list. vehicleSelectionPrefab must be set before this or
// GetWeaponsNames is called.
std::vector<int>& MainMenuu::WeaponSelection::GetPrices() {
  engine::Debug::log("get prices");
  return vehicleSelectionPrefab->GetPrices();
}

std::vector<std::string>& MainMenuu::WeaponSelection::GetWeaponsNames() { return vehicleSelectionPrefab->GetWeaponsNames(); }

void MainMenuu::WeaponSelection::reflect(engine::RecordBuilder<WeaponSelection>& r) {
  r.field("vehicleSelectionPrefab", &WeaponSelection::vehicleSelectionPrefab);
  // Registered as state rather than as a field because it is a value of the run, passed from the
  // result screen to the shop, and not a setting of the scene.
  r.state("unlockWeaponID", &WeaponSelection::unlockWeaponID);
}

void MainMenuu::MoneyConversion::reflect(engine::RecordBuilder<MoneyConversion>& r) {
  r.field("moneyConvertPanel", &MoneyConversion::moneyConvertPanel)
      .field("moneyText", &MoneyConversion::moneyText)
      .field("coinText", &MoneyConversion::coinText)
      .field("convertBtn", &MoneyConversion::convertBtn);
}

void MainMenuu::SetMainMenuInstance() {
  Session& session = Session::of(engine());
  // The weapon record is copied here. From now on the run works on the session's copy: a later
  // change to it does not reach this controller's member, and the next menu replaces it with its
  // own.
  session.mainMenu = CrossScene{engine::Ref<MainMenuu>(this), weaponSelection};
  // A Survival choice lasts only until the next main menu is created; the player has to pick it
  // again there.
  session.gameMode = GameMode::Campaign;
}

// ---- creation, first frame, every frame -------------------------------------------------------

void MainMenuu::awake() {
  // Done on creation, before the first frame, so that Instance() already answers when start
  // methods run.
  SetMainMenuInstance();
  levelSelection.reset(getComponent<LevelSelection>());
}

void MainMenuu::start() {
  // The flag is set as soon as the routine is started, not when the ad request goes out, so coming
  // back to the menu within the delay does not start a second one.
  if (!termandcondition::FirstLaunch()) {
    startRoutine("requestallads", requestallads());
    termandcondition::FirstLaunch() = true;
  }
  // From the first menu on, the menus choose the levels: `--level N` started only the first one.
  Session::of(engine()).commandLineLevel = 0;
  showMoney();
  if (SoundManager::Instance) {
    SoundManager::Instance->PlayMenuAudio();
    SoundManager::Instance->SetVolume(kMenuMusicVolume);
  }
  measureInternet(engine());
  showSoundState();
  showSaveFileNotice();
}

// The icons follow the mute switch, which lasts from an earlier visit of the menu.
void MainMenuu::showSoundState() {
  const bool on = engine::AudioListener::volume(engine()) > 0;
  // Exactly one of the two icons shows. The checked at() throws when the scene gives fewer than
  // two, so both entries must be set.
  show(soundImages.at(0), on);
  show(soundImages.at(1), !on);
}

// The back key leaves the game from the main menu, at once.
void MainMenuu::update() {
  // Escape quits, but not the press that closes the controls page.
  if (engine().input().getKey(engine::Key::Escape) && !ControlsPage::holdsBackKey(engine())) GameQuit();
}

engine::Routine MainMenuu::requestallads() {
  co_await engine::WaitForSeconds{kFirstAdRequestDelay};
  // The controller is looked up after the wait, not before it, so one that appears or goes away
  // during those two seconds is handled correctly.
  if (auto& ads = GoogleAdMobController::instance()) ads->RequestInterstitial();
}

// The texts do not follow the data by themselves: whatever changes the coins has to call this
// again. Both text references must be set in the scene.
void MainMenuu::showMoney() {
  const GameData& data = progress();
  balance->setText(std::to_string(data.balance));
  coins->setText(std::to_string(data.coins));
}

void MainMenuu::showSaveFileNotice() {
  const auto notice = SaveLoadManager::TakeSaveFileNotice();
  if (!notice || !saveNoticePanel) return;
  // The notice's text is the second text of the panel; the first is its title.
  const auto texts = saveNoticePanel->getComponentsInChildren<engine::Text>(true);
  // A panel with a single text shows the notice there; a panel with none still opens, without the
  // message.
  if (texts.size() >= 2) texts[1]->setText(*notice);
  else if (!texts.empty()) texts[0]->setText(*notice);
  // Opened last, so the panel never appears with the text it had in the scene.
  saveNoticePanel->setActive(true);
}

void MainMenuu::CloseSaveNotice() {
  show(saveNoticePanel, false);
  PlayUIButtonSound();
}

// ---- leaving the menu -------------------------------------------------------------------------

void MainMenuu::Play() {
  engine().setTimeScale(1);
  show(loading, true);
  // Saved before the routine starts, so the progress is on file before the wait and the scene
  // change.
  SaveLoadManager::SaveData(progress());
  PlayUIButtonSound();
  startRoutine("loadscene", loadscene());
}

// The callback captures this and runs only after the waits, so the controller has to stay alive
// until the load is called. Nothing may unload the menu scene in between.
engine::Routine MainMenuu::loadscene() {
  return waitAroundAd(engine(), kPlayWaitBeforeAd, kPlayWaitAfterAd, [this] {
    NextSceneName = "LevelSelection";
    engine().loadScene(NextSceneName);
  });
}

void MainMenuu::SelectWeaponSelection() {
  show(loading, true);
  PlayUIButtonSound();
  startRoutine("loadscene2", loadscene2());
}

// Same pattern as loadscene, with a wait of one second on each side of the ad, and the scene name
// is passed directly instead of through NextSceneName.
engine::Routine MainMenuu::loadscene2() {
  return waitAroundAd(engine(), kShopWaitBeforeAd, kShopWaitAfterAd, [this] { engine().loadScene("VehicleSelection"); });
}

// ---- mode and sound ---------------------------------------------------------------------------

void MainMenuu::SelectedMode(int id) {
  // The two mode buttons pass 0 or 1; the marks are the scene's two, one per mode.
  if (id == 0 || id == 1) {
    // Each mark is checked by itself, so a scene with one mark or none still switches the mode.
    // With id 1, mark 1 shows, mark 0 hides and the mode becomes Survival; any other id than 0 or
    // 1 only clicks.
    if (static_cast<std::size_t>(id) < selectedImg.size()) show(selectedImg[id], true);
    if (static_cast<std::size_t>(1 - id) < selectedImg.size()) show(selectedImg[1 - id], false);
    gameMode() = id == 0 ? GameMode::Campaign : GameMode::Survival;
  }
  PlayUIButtonSound();
}

void MainMenuu::ToggleSound() {
  // The global listener volume is the mute switch of the whole program; it is not saved.
  const bool on = engine::AudioListener::volume(engine()) <= 0;
  // Only full volume and silence are ever set. A volume of 0.4 counts as on and goes to 0, and the
  // next toggle brings it to 1, not back to 0.4.
  engine::AudioListener::setVolume(engine(), on ? 1.0f : 0.0f);
  showSoundState();
}

// ---- coins to money ---------------------------------------------------------------------------

void MainMenuu::showConversionPanelValues() {
  const GameData& data = progress();
  moneyConversion.moneyText->setText(std::to_string(data.balance));
  moneyConversion.coinText->setText(std::to_string(data.coins));
}

void MainMenuu::EnableMoneyConvertPanel() {
  show(moneyConversion.moneyConvertPanel, true);
  // Set only here: a panel left open after the last coin keeps its button as it was.
  if (auto* convert = moneyConversion.convertBtn->getComponent<engine::Button>())
    convert->setInteractable(progress().coins > 0);
  showConversionPanelValues();
  PlayUIButtonSound();
}

// Converts one coin per press: 3 coins and a balance of 250 become 2 coins and 350. The check
// comes first, so the count cannot drop below zero even if the button is still enabled.
void MainMenuu::OnConvertCoinToMoney() {
  GameData& data = progress();
  if (data.coins < 1) return;  // nothing changes, nothing is heard
  data.coins -= 1;
  data.balance += kMoneyPerCoin;
  // Saved after both values have changed, so the file never holds the coin spent without its
  // money. The panel and the menu show the same two totals, so both are refreshed below.
  SaveLoadManager::SaveData(data);
  showConversionPanelValues();
  showMoney();
  PlayUIButtonSound();
}

void MainMenuu::DisableMoneyConvertPanel() {
  show(moneyConversion.moneyConvertPanel, false);
  PlayUIButtonSound();
}

// ---- rewarded video ---------------------------------------------------------------------------

void MainMenuu::OnWatchVideo() {
  show(watchVideoPanel, true);
  PlayUIButtonSound();
}

void MainMenuu::YesWatchVideo() {
  show(watchVideoPanel, false);
  // No ad controller is taken as no network: the offer closes and nothing is shown.
  if (auto& ads = GoogleAdMobController::instance()) ads->ShowRewardedAd();
  PlayUIButtonSound();
}

void MainMenuu::NoWatchVideo() {
  show(watchVideoPanel, false);
  PlayUIButtonSound();
}

// Adds the reward and saves it before showing it: a balance of 500 becomes 750. The coins do not
// change, so only the balance text is rewritten.
void MainMenuu::RewardedMoney() {
  GameData& data = progress();
  data.balance += kRewardedVideoMoney;
  SaveLoadManager::SaveData(data);
  balance->setText(std::to_string(data.balance));
}

void MainMenuu::NoVideoYet() {
  show(noVideoPanel, true);
  engine::Debug::log("<color=orange> Failed to get reward </color>");
}

void MainMenuu::DisableNoVideoPanel() { show(noVideoPanel, false); }

// ---- rating, links, quit ----------------------------------------------------------------------

void MainMenuu::RateUs() {
  show(Rateus, true);
  PlayUIButtonSound();
}

void MainMenuu::privacy() {
  engine().application().openURL(Privacy);
  PlayUIButtonSound();
}

void MainMenuu::MoreApp() {
  engine().application().openURL(MoreApps);
  PlayUIButtonSound();
}

// Reached both from the quit button and from update() on Escape, so anything added here also runs
// for the back key.
void MainMenuu::GameQuit() { engine().application().quit(); }

void MainMenuu::PlayUIButtonSound() { playClick(*this, buttonSound); }

void MainMenuu::reflect(engine::TypeBuilder<MainMenuu>& t) {
  t.field("Rateus", &MainMenuu::Rateus)
      .field("MoreApps", &MainMenuu::MoreApps)
      .field("Privacy", &MainMenuu::Privacy)
      .field("NextSceneName", &MainMenuu::NextSceneName, engine::FieldUse::Both)
      .field("balance", &MainMenuu::balance)
      .field("coins", &MainMenuu::coins)
      .field("progressFiller", &MainMenuu::progressFiller)
      .field("progressText", &MainMenuu::progressText)
      .field("selectedImg", &MainMenuu::selectedImg)
      .field("soundImages", &MainMenuu::soundImages)
      .field("loading", &MainMenuu::loading)
      .field("watchVideoPanel", &MainMenuu::watchVideoPanel)
      .field("noVideoPanel", &MainMenuu::noVideoPanel)
      .field("buttonSound", &MainMenuu::buttonSound)
      .field("moneyConversion", &MainMenuu::moneyConversion)
      .field("weaponSelection", &MainMenuu::weaponSelection)
      .field("saveNoticePanel", &MainMenuu::saveNoticePanel);
  t.state("levelSelection", &MainMenuu::levelSelection);
  // Operations are bound by these strings, the way LevelSelection wires its buttons to
  // "PlayLevel". When a method is renamed, its string has to stay, or the scene's buttons lose
  // their target.
  t.op("SetMainMenuInstance", &MainMenuu::SetMainMenuInstance);
  t.op("Play", &MainMenuu::Play);
  t.op("SelectWeaponSelection", &MainMenuu::SelectWeaponSelection);
  t.op("SelectedMode", &MainMenuu::SelectedMode);
  t.op("ToggleSound", &MainMenuu::ToggleSound);
  t.op("EnableMoneyConvertPanel", &MainMenuu::EnableMoneyConvertPanel);
  t.op("OnConvertCoinToMoney", &MainMenuu::OnConvertCoinToMoney);
  t.op("DisableMoneyConvertPanel", &MainMenuu::DisableMoneyConvertPanel);
  t.op("OnWatchVideo", &MainMenuu::OnWatchVideo);
  t.op("YesWatchVideo", &MainMenuu::YesWatchVideo);
  t.op("NoWatchVideo", &MainMenuu::NoWatchVideo);
  t.op("NoVideoYet", &MainMenuu::NoVideoYet);
  t.op("DisableNoVideoPanel", &MainMenuu::DisableNoVideoPanel);
  t.op("RateUs", &MainMenuu::RateUs);
  t.op("privacy", &MainMenuu::privacy);
  t.op("MoreApp", &MainMenuu::MoreApp);
  t.op("GameQuit", &MainMenuu::GameQuit);
  t.op("PlayUIButtonSound", &MainMenuu::PlayUIButtonSound);
  t.op("CloseSaveNotice", &MainMenuu::CloseSaveNotice);
  t.op("RewardedMoney", &MainMenuu::RewardedMoney);
}

TORVANE_DEFINE_TYPE(MainMenuu)

}  // namespace torvane
