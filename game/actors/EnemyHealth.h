#pragma once
// The health bar over a hostile NPC (a world-space canvas that faces the camera). Each hit
// updates it; the first hit shows it for 4 seconds, later hits within them update it without
// keeping it longer, and the next hit after it has gone shows it again.
#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace engine {
class Image;
}

namespace torvane {

class EnemyHealth : public engine::Behaviour, public shooter::HealthDisplay {
  TORVANE_COMPONENT(EnemyHealth, engine::Behaviour)
 public:
  static constexpr double kShownSeconds = 4;
  // Below this fraction the world-space bar has no width left.
  static constexpr float kEmptyBarFraction = 0.15f;

  engine::Ref<engine::GameObject> healthBar;  // the whole bar, off while not shown
  engine::Ref<engine::Transform> filler;      // optional: its horizontal scale shows the fraction
  engine::Ref<engine::Image> healthFiller;    // filled image: its fill amount shows the fraction
  bool showHealthBar = true;                  // true while the bar is hidden and may be shown

  void HealthChange(float health, float maxHealth);
  void EnableHealthBar();
  void DisableHealthBar();

  void onHealthChanged(float health, float maxHealth) override { HealthChange(health, maxHealth); }
  static void reflect(engine::TypeBuilder<EnemyHealth>& t);
};

}  // namespace torvane
