#pragma once
// The wind on the HUD: one of six arrows for the direction across the screen (x sideways, y up
// and down) and the strength as " x " and a number without its sign. Arrows only come on: one
// shown by an earlier wind stays.
#include <string>

#include "engine/Component.h"

namespace torvane {

class WindPanel : public engine::Behaviour {
  TORVANE_COMPONENT(WindPanel, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> left;
  engine::Ref<engine::GameObject> right;
  engine::Ref<engine::GameObject> upperLeft;
  engine::Ref<engine::GameObject> downLeft;
  engine::Ref<engine::GameObject> upperRight;
  engine::Ref<engine::GameObject> downRight;
  engine::Ref<engine::GameObject> windText;  // carries the strength text
  float windForce = 0;

  // Only x and y are read; z is ignored.
  void ShowWindDirection(engine::Vec3 direction);
  // The strength text for a wind: " x " and the number (x, or y when x is 0) without a "-".
  static std::string StrengthText(engine::Vec3 direction);

  static void reflect(engine::TypeBuilder<WindPanel>& t);

 private:
  engine::GameObject* arrowFor(float x, float y) const;
};

}  // namespace torvane
