/*
 * Sets the dialogs' horizontal anchors every frame from whether the reward box is visible, so they
 * follow it both ways.
 */
#include "mission/ResultPlacement.h"

#include "engine/ui/RectTransform.h"

namespace torvane {

void ResultPlacement::lateUpdate() {
  const float x = rewardBox && rewardBox->activeInHierarchy() ? asideX : centreX;
  for (const auto& dialog : dialogs) {
    auto* rect = dialog ? dialog->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    // Both anchors get the same x, so the dialog hangs from one horizontal point and is not
    // stretched between two.
    rect->anchorMin.x = x;
    rect->anchorMax.x = x;
  }
}

void ResultPlacement::reflect(engine::TypeBuilder<ResultPlacement>& t) {
  t.field("dialogs", &ResultPlacement::dialogs);
  t.field("rewardBox", &ResultPlacement::rewardBox);
  t.field("centreX", &ResultPlacement::centreX);
  t.field("asideX", &ResultPlacement::asideX);
}

TORVANE_DEFINE_TYPE(ResultPlacement)

}  // namespace torvane
