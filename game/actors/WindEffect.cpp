/*
 * Copies a wind's direction and strength onto one projectile on request, and registers both values
 * and that operation by name with the engine.
 */
#include "actors/WindEffect.h"

#include "engine/Engine.h"
#include "shooter/Projectile.h"

namespace torvane {

void WindEffect::ApplyWindForce(engine::GameObject* obj) {
  auto* projectile = obj ? obj->getComponent<shooter::Projectile>() : nullptr;
  // A null object and one without a projectile both end here, before any wind is set.
  if (!projectile) throw engine::NullReference("the wind needs a projectile to drift");
  projectile->SetWind(windDirection, force);
}

void WindEffect::reflect(engine::TypeBuilder<WindEffect>& t) {
  t.field("windDirection", &WindEffect::windDirection, engine::FieldUse::Both);
  t.field("force", &WindEffect::force);
  t.op("ApplyWindForce", &WindEffect::ApplyWindForce);
}

TORVANE_DEFINE_TYPE(WindEffect)

}  // namespace torvane
