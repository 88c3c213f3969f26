/*
 * Runs the box's opening as a timed sequence. ExecuteReward picks the model, starts the shake and
 * schedules OpenBox, which swings the lid, shows the model, hands it to the RewardPopUp beside it
 * and schedules the follow-up panel.
 */
#include "mission/RewardBox.h"

#include "engine/Engine.h"
#include "mission/ItemUnlockNotification.h"
#include "mission/RewardPopUp.h"
#include "mission/SceneChain.h"
#include "tween/Tweener.h"

namespace torvane {

void RewardBox::BoxBehaviour::reflect(engine::RecordBuilder<BoxBehaviour>& r) {
  r.field("duration", &BoxBehaviour::duration)
      .field("strength", &BoxBehaviour::strength)
      .field("vibration", &BoxBehaviour::vibration)
      .field("randomness", &BoxBehaviour::randomness)
      .field("snap", &BoxBehaviour::snap)
      .field("fadeOut", &BoxBehaviour::fadeOut)
      .field("openDelay", &BoxBehaviour::openDelay)
      .field("openDuration", &BoxBehaviour::openDuration)
      .field("lidRotateValue", &BoxBehaviour::lidRotateValue);
}

void RewardBox::ExecuteReward(int index) {
  // Chosen before the delayed call, because OpenBox dereferences it. An empty list makes at()
  // throw here, before anything moves.
  currentRewardModel = rewardModels.at(0);
  tween::ShakeSettings shake;
  shake.duration = boxBehaviour.duration;
  shake.strength = boxBehaviour.strength;
  shake.vibration = boxBehaviour.vibration;
  shake.randomness = boxBehaviour.randomness;
  shake.snap = boxBehaviour.snap;
  shake.fadeOut = boxBehaviour.fadeOut;
  tween::Tweener::of(engine()).shakePosition(gameObject(), shake);
  // The delay counts from the start of the shake, not its end: with a duration of 2 and a delay of
  // 1, the lid starts to open halfway through the shake.
  invoke(&RewardBox::OpenBox, boxBehaviour.openDelay);
}

void RewardBox::OpenBox() {
  tween::Tweener::of(engine()).rotateLocal(*lid, boxBehaviour.lidRotateValue, boxBehaviour.openDuration);
  particles->setActive(true);
  currentRewardModel->setActive(true);
  // Throws when the object has no RewardPopUp, and the panel below is then not scheduled.
  sibling<RewardPopUp>(*this).PopUp(currentRewardModel->transform());
  itemUnlockNotif->invoke(&ItemUnlockNotification::EnableBottomPanel, kBottomPanelDelay);
}

void RewardBox::reflect(engine::TypeBuilder<RewardBox>& t) {
  t.field("boxBehaviour", &RewardBox::boxBehaviour);
  t.field("lid", &RewardBox::lid);
  t.field("particles", &RewardBox::particles);
  t.field("rewardModels", &RewardBox::rewardModels);
  t.field("itemUnlockNotif", &RewardBox::itemUnlockNotif);
  t.op("ExecuteReward", &RewardBox::ExecuteReward);
  t.op("OpenBox", &RewardBox::OpenBox);
}

TORVANE_DEFINE_TYPE(RewardBox)

}  // namespace torvane
