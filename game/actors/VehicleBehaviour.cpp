#include "actors/VehicleBehaviour.h"

#include "actors/ActorHelpers.h"
#include "engine/Engine.h"
#include "engine/world/Rigidbody.h"
#include "mission/GamePlay.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCRegistry.h"

namespace torvane {

void VehicleBehaviour::awake() {
  rb.reset(getComponent<engine::Rigidbody>());
  rot = transform().rotation();
}

void VehicleBehaviour::fixedUpdate() {
  if (!wayPoint) return;
  distance = glm::length(wayPoint->transform().position() - transform().position()) - kArrivalRadius;
  if (distance <= 0) {
    wayPoint.reset();  // arrived: it stays where it is
    return;
  }
  drive(static_cast<float>(engine().fixedDeltaTime()));
}

// It always drives along its forward direction, at a speed of the distance left, so it follows a
// curve while it turns and creeps up to the arrival radius. The heading it turns to next step looks
// at the waypoint across the ground, whatever the height.
void VehicleBehaviour::drive(float step) {
  engine::Transform& body = transform();
  body.setRotation(turnTowards(body.rotation(), rot, kTurnRate * step));
  speed = distance;
  rb->MovePosition(body.position() + body.forward() * speed * step);
  engine::Vec3 ahead = wayPoint->transform().position() - body.position();
  ahead.y = 0;
  if (glm::length(ahead) > 1e-4f) rot = engine::lookRotation(glm::normalize(ahead));
  for (auto& wheel : wheels) wheel->transform().rotate({speed * kWheelSpin * step, 0, 0});
}

// A hit that leaves it at exactly 0 does not destroy it; any hit beyond does, once: a vehicle
// already on its way out in this frame is not destroyed and counted again.
void VehicleBehaviour::Damage(int dmg) {
  if (gameObject().isDestroyPending()) return;
  if (health < static_cast<float>(dmg)) {
    if (ai) shooter::NPCRegistry::of(engine()).remove(*ai);
    engine().instantiate(*deathPrefab, transform().position(), transform().rotation());
    GamePlay::instance->TargetKilled(gameObject(), 1);
    EnableDisable();
    engine().destroy(gameObject());
  }
  health -= static_cast<float>(dmg);
}

void VehicleBehaviour::EnableDisable() {
  for (auto& object : enableObjects)
    if (object) object->setActive(true);
  for (auto& object : disableObjects)
    if (object) object->setActive(false);
}

void VehicleBehaviour::reflect(engine::TypeBuilder<VehicleBehaviour>& t) {
  t.field("health", &VehicleBehaviour::health, engine::FieldUse::Both);
  t.field("speed", &VehicleBehaviour::speed, engine::FieldUse::Both);
  t.field("ai", &VehicleBehaviour::ai);
  t.field("deathPrefab", &VehicleBehaviour::deathPrefab);
  t.field("wayPoint", &VehicleBehaviour::wayPoint, engine::FieldUse::Both);
  t.field("wheels", &VehicleBehaviour::wheels);
  t.state("rb", &VehicleBehaviour::rb);
  t.field("target", &VehicleBehaviour::target);
  t.state("rot", &VehicleBehaviour::rot);
  t.state("distance", &VehicleBehaviour::distance);
  t.field("enableObjects", &VehicleBehaviour::enableObjects);
  t.field("disableObjects", &VehicleBehaviour::disableObjects);
  t.op("Damage", &VehicleBehaviour::Damage);
  t.op("EnableDisable", &VehicleBehaviour::EnableDisable);
}

TORVANE_DEFINE_TYPE(VehicleBehaviour)

}  // namespace torvane
