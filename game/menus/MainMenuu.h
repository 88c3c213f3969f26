#pragma once
// The main menu controller. From it the player chooses the game mode, opens the level selection or
// the weapon shop, converts coins into money, watches a rewarded video for money, mutes the sound,
// opens the rating popup and two links, and quits. The game mode it sets and its weapon-selection
// record live in the session, so that the gameplay and result scenes read them after the menu
// scene is gone. It also shows, once, the notice of a save file that could not be loaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "menus/VehicleSelection.h"

namespace engine {
class Text;
}  // namespace engine

namespace torvane {

class LevelSelection;

class MainMenuu : public engine::Behaviour {
  TORVANE_COMPONENT(MainMenuu, engine::Behaviour)
 public:
  enum class GameMode : std::int32_t { Campaign = 0, Survival = 1 };

  static constexpr int kMoneyPerCoin = 100;
  static constexpr int kRewardedVideoMoney = 250;

  // Which weapons the player owns and carries, and the shop's price list and weapon names.
  struct WeaponSelection {
    engine::Ref<VehicleSelection> vehicleSelectionPrefab;  // on the shop's object template
    int unlockWeaponID = 0;  // handed from the result screen to the shop; 0 means none

    int CurrentWeaponID() const;
    std::vector<int> GetUnlockedWeaponsList() const;
    std::vector<int>& GetPrices();
    std::vector<std::string>& GetWeaponsNames();
    static void reflect(engine::RecordBuilder<WeaponSelection>& r);
  };

  // The coin conversion panel.
  struct MoneyConversion {
    engine::Ref<engine::GameObject> moneyConvertPanel;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> convertBtn;  // carries the convert button
    static void reflect(engine::RecordBuilder<MoneyConversion>& r);
  };

  // What the latest main menu leaves for the rest of the run: the controller (gone with its scene)
  // and its weapon-selection record, which outlives it.
  struct CrossScene {
    engine::Ref<MainMenuu> controller;
    WeaponSelection weaponSelection;
  };

  // The latest main menu of the run; a null reference (logged, never a crash) before the first.
  static CrossScene& Instance();
  static bool hasInstance();
  // The mode the next gameplay scene runs in; Campaign again whenever a main menu becomes Instance.
  static GameMode& gameMode();

  engine::Ref<engine::GameObject> Rateus;  // the rating popup, inactive until opened
  std::string MoreApps;                    // link of the more-apps button
  std::string Privacy;                     // link of the privacy policy
  std::string NextSceneName;
  engine::Ref<engine::Text> balance;
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::GameObject> progressFiller;
  engine::Ref<engine::GameObject> progressText;
  std::vector<engine::Ref<engine::GameObject>> selectedImg;  // mode marks, index = GameMode
  std::vector<engine::Ref<engine::GameObject>> soundImages;  // [0] sound on, [1] sound off
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> watchVideoPanel;
  engine::Ref<engine::GameObject> noVideoPanel;
  std::shared_ptr<const engine::AudioClip> buttonSound;
  MoneyConversion moneyConversion;
  // The record the run takes over when this controller becomes Instance (editor-set).
  WeaponSelection weaponSelection;
  engine::Ref<LevelSelection> levelSelection;  // on the same object, if any; looked up on creation
  // The notice of a save file set aside: a panel with a text below it, shown once.
  engine::Ref<engine::GameObject> saveNoticePanel;

  void awake() override;
  void start() override;
  void update() override;
  void SetMainMenuInstance();

  // ---- the menu's buttons ---------------------------------------------------------------------
  void Play();
  void SelectWeaponSelection();
  void SelectedMode(int id);
  void ToggleSound();
  void EnableMoneyConvertPanel();
  void OnConvertCoinToMoney();
  void DisableMoneyConvertPanel();
  void OnWatchVideo();
  void YesWatchVideo();
  void NoWatchVideo();
  void NoVideoYet();
  void DisableNoVideoPanel();
  void RateUs();
  void privacy();
  void MoreApp();
  void GameQuit();
  void PlayUIButtonSound();
  void CloseSaveNotice();

  // From the ad controller, once per reward earned with a rewarded video.
  void RewardedMoney();

  static void reflect(engine::TypeBuilder<MainMenuu>& t);

 private:
  engine::Routine requestallads();
  engine::Routine loadscene();
  engine::Routine loadscene2();
  void showMoney();
  void showConversionPanelValues();
  void showSoundState();
  void showSaveFileNotice();
};

}  // namespace torvane

TORVANE_ENUM(torvane::MainMenuu::GameMode, {torvane::MainMenuu::GameMode::Campaign, "Campaign"},
             {torvane::MainMenuu::GameMode::Survival, "Survival"})
