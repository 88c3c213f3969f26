/*
 * Wears down a vehicle's health and wrecks it once, taking its AI out of the NPC registry and
 * darkening its meshes.
 */
#include "demo/VehicleDemo.h"

#include "engine/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCRegistry.h"

namespace demo {

using shooter::NPCRegistry;

void VehicleDemo::reflect(engine::TypeBuilder<VehicleDemo>& t) {
  t.field("health", &VehicleDemo::health, engine::FieldUse::Both);
  t.state("wrecked", &VehicleDemo::wrecked);
  t.field("ai", &VehicleDemo::ai);
  t.op("Damage", &VehicleDemo::Damage);
}

void VehicleDemo::Damage(int damage) {
  if (wrecked) return;
  // Damage must exceed the health left: 50 against 50 leaves 0 and no wreck, and the next hit of 1
  // wrecks it.
  if (health < static_cast<float>(damage)) {
    wrecked = true;
    if (ai) NPCRegistry::of(engine()).remove(*ai);
    for (auto* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>()) renderer->color = {0.12f, 0.1f, 0.1f, 1};
    engine().log().info("vehicle '" + name() + "' wrecked");
  }
  health -= static_cast<float>(damage);
}

TORVANE_DEFINE_TYPE(VehicleDemo)

}  // namespace demo
