#pragma once
// The reward presentation of the result screen (on the result controller's object): after a win of
// level 1 or of a level whose number is a multiple of 3 it shows the reward box 2 s later; the box's
// buttons open it, bring up the follow-up panel and claim it. It can also point the player to the
// shop with a weapon preselected. Nothing is credited here: the reward is a presentation.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace torvane {

class RewardBox;

class ItemUnlockNotification : public engine::Behaviour {
  TORVANE_COMPONENT(ItemUnlockNotification, engine::Behaviour)
 public:
  static constexpr double kShowDelay = 2;  // seconds from the result to the box

  engine::Ref<engine::GameObject> weaponAvailablePanel;  // hidden by its buy and no-thanks buttons
  std::vector<std::shared_ptr<const engine::Sprite>> weaponSprites;
  engine::Ref<engine::Image> weaponImage;
  engine::Ref<engine::Text> weaponText;
  std::shared_ptr<const engine::AudioClip> buttonSound;

  engine::Ref<engine::GameObject> bottomPanel;  // the follow-up buttons, once the box has opened
  engine::Ref<engine::GameObject> openButton;
  engine::Ref<engine::GameObject> itemRewardCanvas;
  engine::Ref<RewardBox> rewardBoxInstance;
  engine::Ref<engine::GameObject> rewardBoxPrefab;  // the box's scene object

  // After a win: the box after qualifying levels (the level just won is the chosen level).
  void GiveReward();
  // Delayed calls by name.
  void ShowWeaponAvailablePanel();
  void EnableBottomPanel();
  // The presentation's buttons.
  void OpenRewardBox();
  void ClaimReward();
  void OnBuyWeapon();
  void OnDontBuyWeapon();
  void PlayUIButtonSound();
  // Looks for the first affordable weapon the player does not own, walking the price list only as
  // far as the money reaches.
  void CheckForAvailableWeapon();

  // The shop weapon that OnBuyWeapon hands to the shop (0: none).
  int pendingUnlockWeaponID() const { return unlockWeaponID; }

  static void reflect(engine::TypeBuilder<ItemUnlockNotification>& t);

 private:
  static bool qualifiesForReward(int level) { return level == 1 || level % 3 == 0; }

  int unlockWeaponID = 0;
};

}  // namespace torvane
