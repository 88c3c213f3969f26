#pragma once
// Where the result screen's dialogs stand: centred on the screen, and moved aside into the left
// part while the reward box is shown on the right, so that the two never cover each other.
#include <vector>

#include "engine/Component.h"

namespace torvane {

class ResultPlacement : public engine::Behaviour {
  TORVANE_COMPONENT(ResultPlacement, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> dialogs;  // placed by their anchors' horizontal position
  engine::Ref<engine::GameObject> rewardBox;             // shown: the dialogs stand aside
  float centreX = 0.5f;
  float asideX = 0.34f;

  void lateUpdate() override;
  static void reflect(engine::TypeBuilder<ResultPlacement>& t);
};

}  // namespace torvane
