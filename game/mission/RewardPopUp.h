#pragma once
// Lifts a reward model out of its box and enlarges it (on the reward box's object).
#include "engine/Component.h"

namespace torvane {

class RewardPopUp : public engine::Behaviour {
  TORVANE_COMPONENT(RewardPopUp, engine::Behaviour)
 public:
  static constexpr float kRiseToY = 2;       // world height the model rises to
  static constexpr double kRiseSeconds = 1;
  static constexpr double kGrowSeconds = 2;

  // Rises to world y 2 over 1 s; grows uniformly over 2 s by 0.35 when its x scale is below 1,
  // else by 20.
  void PopUp(engine::Transform& obj);
  static float grownScale(float scale) { return scale < 1 ? scale + 0.35f : scale + 20; }
};

}  // namespace torvane
