/*
 * Starts the rise and the growth together, so the model keeps growing for a second after it has
 * risen.
 */
#include "mission/RewardPopUp.h"

#include "engine/Engine.h"
#include "tween/Tweener.h"

namespace torvane {

void RewardPopUp::PopUp(engine::Transform& obj) {
  auto& tweens = tween::Tweener::of(engine());
  tweens.moveY(obj.gameObject(), kRiseToY, kRiseSeconds, false);
  // An x scale of 0.5 becomes 0.85, and 30 becomes 50.
  tweens.scaleTo(obj.gameObject(), grownScale(obj.localScale().x), kGrowSeconds);
}

TORVANE_DEFINE_TYPE(RewardPopUp)

}  // namespace torvane
