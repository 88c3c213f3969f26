/*
 * Turns a health value into a fraction, writes it to both bar displays, and shows the bar with a
 * timed hide. `showHealthBar` links the showing and the hiding.
 */
#include "actors/EnemyHealth.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace torvane {

void EnemyHealth::HealthChange(float health, float maxHealth) {
  const float fraction = health / maxHealth;
  if (filler) {
    engine::Vec3 scale = filler->localScale();
    // At 10 of 100 the fraction is 0.1, below 0.15, so the width becomes 0, while the filled image
    // still gets 0.1.
    scale.x = fraction < kEmptyBarFraction ? 0 : fraction;
    filler->setLocalScale(scale);
  }
  healthFiller->setFillAmount(fraction);
  // False while the bar is up, so hits in that time do not schedule another hide.
  if (showHealthBar) {
    EnableHealthBar();
    invoke(&EnemyHealth::DisableHealthBar, kShownSeconds);
  }
}

void EnemyHealth::EnableHealthBar() {
  healthBar->setActive(true);
  showHealthBar = false;
}

void EnemyHealth::DisableHealthBar() {
  healthBar->setActive(false);
  showHealthBar = true;
}

void EnemyHealth::reflect(engine::TypeBuilder<EnemyHealth>& t) {
  t.field("healthBar", &EnemyHealth::healthBar);
  t.field("filler", &EnemyHealth::filler);
  t.field("healthFiller", &EnemyHealth::healthFiller);
  t.state("showHealthBar", &EnemyHealth::showHealthBar);
  t.op("EnableHealthBar", &EnemyHealth::EnableHealthBar);
  t.op("DisableHealthBar", &EnemyHealth::DisableHealthBar);
}

TORVANE_DEFINE_TYPE(EnemyHealth)

}  // namespace torvane
