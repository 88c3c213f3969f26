#pragma once
// A push button: a click (press and release on it) fires onClick while it is interactable.
#include "engine/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  TORVANE_COMPONENT(Button, Selectable)
 public:
  EventList onClick;

  static void reflect(TypeBuilder<Button>& t);

  void pointerClick() override;
};

}  // namespace engine
