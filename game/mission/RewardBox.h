#pragma once
// The reward box on the result screen: opening it shakes the box, swings its lid open after
// `openDelay`, bursts its particles and lifts the reward model out (RewardPopUp on the box), then
// tells its owner to show the follow-up buttons 3 s later.
#include <vector>

#include "engine/Component.h"

namespace torvane {

class ItemUnlockNotification;

class RewardBox : public engine::Behaviour {
  TORVANE_COMPONENT(RewardBox, engine::Behaviour)
 public:
  // How the box shakes and opens; all set in the scene.
  struct BoxBehaviour {
    float duration = 0;    // shake length, seconds
    float strength = 0;    // shake distance
    int vibration = 0;     // shake vibrations
    float randomness = 0;  // degrees
    bool snap = false;     // shake positions on whole numbers
    bool fadeOut = false;  // the shake dies down
    float openDelay = 0;   // seconds from the start of the shake to the opening
    float openDuration = 0;  // seconds the lid takes to open
    engine::Vec3 lidRotateValue{0, 0, 0};  // the open lid's local rotation, Euler degrees

    static void reflect(engine::RecordBuilder<BoxBehaviour>& r);
  };

  static constexpr double kBottomPanelDelay = 3;  // seconds from the opening to the follow-up buttons

  BoxBehaviour boxBehaviour;
  engine::Ref<engine::GameObject> lid;
  engine::Ref<engine::GameObject> particles;  // the burst shown on opening
  std::vector<engine::Ref<engine::GameObject>> rewardModels;  // hidden until presented
  engine::Ref<ItemUnlockNotification> itemUnlockNotif;        // told when the box has opened

  // Presents the first reward model, whatever `index` names.
  void ExecuteReward(int index);
  void OpenBox();  // a delayed call by name

  engine::GameObject* presentedModel() const { return currentRewardModel.get(); }

  static void reflect(engine::TypeBuilder<RewardBox>& t);

 private:
  engine::Ref<engine::GameObject> currentRewardModel;
};

}  // namespace torvane
