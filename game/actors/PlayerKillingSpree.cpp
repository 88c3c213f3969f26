/*
 * Counts kills against a countdown that each kill refills. Kill() either starts the SpreeCounter()
 * routine or resets the timer that a running one is counting down, then raises the count and
 * refreshes the text. When the timer runs out, the routine hides the element and zeroes the count,
 * which readies both for the next streak.
 */
#include "actors/PlayerKillingSpree.h"

#include "core/ShortFloat.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace torvane {

void PlayerKillingSpree::Kill() {
  // A kill in the last second of a countdown (timer at 0) starts a second routine beside the first;
  // both then count the same timer down.
  if (killSpreeTimer < 1)
    startRoutine("SpreeCounter", SpreeCounter());
  else
    killSpreeTimer = killSpreeTimeDuration;
  killSpreeCount += 1;
  // The flag drops once the element is shown, so later kills in the streak only change the text.
  if (allowKillCount) ShowKillCountUI();
  if (auto* text = killCountUI->getComponentInChildren<engine::Text>(true)) text->setText(ShortFloat(killSpreeCount));
}

engine::Routine PlayerKillingSpree::SpreeCounter() {
  killSpreeTimer = killSpreeTimeDuration;
  do {
    // Stepping before the wait gives a lone kill its full window: from 5 the timer goes 4, 3, 2,
    // 1, 0 with a second after each. A refill lands between steps, so the streak then ends 5 to 6
    // seconds after that kill.
    killSpreeTimer -= 1;
    co_await engine::WaitForSeconds{1};
  } while (killSpreeTimer > 0);
  HideKillCountUI();
  KillingSpreeAcheived();
}

void PlayerKillingSpree::ShowKillCountUI() {
  allowKillCount = false;
  killCountUI->setActive(true);
}

void PlayerKillingSpree::HideKillCountUI() {
  allowKillCount = true;
  killCountUI->setActive(false);
}

void PlayerKillingSpree::KillingSpreeAcheived() { killSpreeCount = 0; }

void PlayerKillingSpree::reflect(engine::TypeBuilder<PlayerKillingSpree>& t) {
  t.field("killSpreeTimeDuration", &PlayerKillingSpree::killSpreeTimeDuration);
  t.state("killSpreeTimer", &PlayerKillingSpree::killSpreeTimer);
  t.state("killSpreeCount", &PlayerKillingSpree::killSpreeCount);
  t.field("killCountUI", &PlayerKillingSpree::killCountUI);
  t.state("allowKillCount", &PlayerKillingSpree::allowKillCount);
  t.op("Kill", &PlayerKillingSpree::Kill);
  t.op("ShowKillCountUI", &PlayerKillingSpree::ShowKillCountUI);
  t.op("HideKillCountUI", &PlayerKillingSpree::HideKillCountUI);
  t.op("KillingSpreeAcheived", &PlayerKillingSpree::KillingSpreeAcheived);
}

TORVANE_DEFINE_TYPE(PlayerKillingSpree)

}  // namespace torvane
