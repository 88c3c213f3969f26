#pragma once
// The kill streak on the HUD: kills that follow each other within the streak window are counted
// and the running count is shown from the first kill. About `killSpreeTimeDuration` seconds
// without a kill hide the count and start the next streak from nothing. A scene event calls
// `Kill()` once for each kill that counts.
#include "engine/Component.h"

namespace torvane {

class PlayerKillingSpree : public engine::Behaviour {
  TORVANE_COMPONENT(PlayerKillingSpree, engine::Behaviour)
 public:
  float killSpreeTimeDuration = 5;  // the window, in whole seconds of countdown
  float killSpreeTimer = 0;         // seconds left in the window
  float killSpreeCount = 0;         // kills in the current streak
  engine::Ref<engine::GameObject> killCountUI;  // HUD element with a text among its children
  bool allowKillCount = true;                   // true while the element is hidden

  void Kill();
  // One step a second: the window runs down and, once it is over, the streak ends.
  engine::Routine SpreeCounter();
  void ShowKillCountUI();
  void HideKillCountUI();
  void KillingSpreeAcheived();

  static void reflect(engine::TypeBuilder<PlayerKillingSpree>& t);
};

}  // namespace torvane
