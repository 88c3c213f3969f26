/*
 * Turns a wind vector into HUD output: the signs of x and y pick at most one arrow to switch on,
 * and the size of one component becomes the text.
 */
#include "actors/WindPanel.h"

#include <algorithm>

#include "core/ShortFloat.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace torvane {

engine::GameObject* WindPanel::arrowFor(float x, float y) const {
  // With x at 0 no arrow is chosen, even when y is not 0: (0, 3) lights nothing, though the text
  // still takes its number from y.
  if (x == 0) return nullptr;
  const bool leftward = x < 0;
  if (y > 0) return (leftward ? upperLeft : upperRight).get();
  if (y < 0) return (leftward ? downLeft : downRight).get();
  return (leftward ? left : right).get();
}

std::string WindPanel::StrengthText(engine::Vec3 direction) {
  std::string number = ShortFloat(direction.x != 0 ? direction.x : direction.y);
  std::erase(number, '-');
  return " x " + number;
}

void WindPanel::ShowWindDirection(engine::Vec3 direction) {
  if (engine::GameObject* arrow = arrowFor(direction.x, direction.y)) arrow->setActive(true);
  // The arrow is already on by now, so the exception below leaves it lit beside the old text.
  auto* text = windText->getComponent<engine::Text>();
  if (!text) throw engine::NullReference("'" + windText->name() + "' has no text");
  text->setText(StrengthText(direction));
}

void WindPanel::reflect(engine::TypeBuilder<WindPanel>& t) {
  t.field("left", &WindPanel::left);
  t.field("right", &WindPanel::right);
  t.field("upperLeft", &WindPanel::upperLeft);
  t.field("downLeft", &WindPanel::downLeft);
  t.field("upperRight", &WindPanel::upperRight);
  t.field("downRight", &WindPanel::downRight);
  t.field("windText", &WindPanel::windText);
  t.field("windForce", &WindPanel::windForce);
}

TORVANE_DEFINE_TYPE(WindPanel)

}  // namespace torvane
