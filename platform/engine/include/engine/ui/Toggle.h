#pragma once
// An on/off switch: a click flips it; `graphic` (the check mark) shows while it is on.
// onValueChanged fires on every change; its calls carry their own bound arguments.
#include "engine/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
  TORVANE_COMPONENT(Toggle, Selectable)
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  EventList onValueChanged;

  static void reflect(TypeBuilder<Toggle>& t);

  void setIsOn(bool on);  // fires onValueChanged when it changes
  void setIsOnWithoutNotify(bool on);

  void pointerClick() override;
  void onEnable() override;
  void lateUpdate() override;

 private:
  void showGraphic();
};

}  // namespace engine
