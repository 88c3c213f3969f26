/*
 * Takes the side of a hit from the framework's hook, maps it to one of four images and switches
 * that image on. The hook handler goes through the shared `instance`, which `awake` must have set
 * before a hit arrives.
 */
#include "actors/DamageIndicator.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "shooter/Hooks.h"

namespace torvane {

engine::Ref<DamageIndicator> DamageIndicator::instance;

// A later indicator that wakes replaces this one, and handlers already connected then show their
// arrows on the newer one.
void DamageIndicator::awake() { instance.reset(this); }

// The framework tells the side of every hit from a live attacker.
void DamageIndicator::onEnable() {
  shooter::Hooks::of(engine()).playerHitDirection.connect(*this, [this](int dir) { instance->ShowDamageDirection(dir); });
}

void DamageIndicator::ShowDamageDirection(int dir) {
  engine::Ref<engine::Image>* arrow = nullptr;
  switch (dir) {
    case 1: arrow = &frontHit; break;
    case 2: arrow = &backHit; break;
    case 3: arrow = &rightHit; break;
    case 4: arrow = &leftHit; break;
    // Leaves before the dereference below, where `arrow` would still be null.
    default: return;
  }
  (*arrow)->gameObject().setActive(true);
}

void DamageIndicator::reflect(engine::TypeBuilder<DamageIndicator>& t) {
  t.field("frontHit", &DamageIndicator::frontHit);
  t.field("backHit", &DamageIndicator::backHit);
  t.field("rightHit", &DamageIndicator::rightHit);
  t.field("leftHit", &DamageIndicator::leftHit);
  t.op("ShowDamageDirection", &DamageIndicator::ShowDamageDirection);
}

TORVANE_DEFINE_TYPE(DamageIndicator)

}  // namespace torvane
