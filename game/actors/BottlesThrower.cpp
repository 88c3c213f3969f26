/*
 * Each frame checks the game clock against `next`; when a throw is due, one copy of a template is
 * launched, scaled, pushed and spun, and `next` is moved on. Touching the launcher destroys a
 * bottle, by a path that shares nothing with the throwing.
 */
#include "actors/BottlesThrower.h"

#include "actors/RandomPick.h"
#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Collision.h"
#include "engine/world/Rigidbody.h"

namespace torvane {

void BottlesThrower::update() {
  // At most one bottle leaves per frame, so a long pause is not made up for with a burst.
  if (engine().time() > next) throwBottle();
}

// The push and the spin are continuous forces for one physics step: the bottle leaves at
// force × step ÷ mass.
void BottlesThrower::throwBottle() {
  engine::GameObject& bottle = launchCopy(engine(), bottles, throwPoints, "bottle templates");
  bottle.transform().setLocalScale(engine::Vec3(kBottleScale));
  auto* body = bottle.getComponent<engine::Rigidbody>();
  if (!body) throw engine::NullReference("bottle '" + bottle.name() + "' has no physics body");
  body->AddForce(throwForce * forceDirection, engine::ForceMode::Force);
  body->AddTorque(torque * engine::axes::forward, engine::ForceMode::Force);
  body->drag = airFriction;
  // Counted from the actual throw, not from the old due time: with a delay of 3, a throw at 3.02
  // puts the next one after 6.02.
  next = static_cast<float>(engine().time()) + delay;
}

void BottlesThrower::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider) return;
  engine::GameObject& other = collision.collider->gameObject();
  if (other.compareTag("Exploder")) engine().destroy(other);
}

void BottlesThrower::reflect(engine::TypeBuilder<BottlesThrower>& t) {
  t.field("bottles", &BottlesThrower::bottles);
  t.field("throwPoints", &BottlesThrower::throwPoints);
  t.field("delay", &BottlesThrower::delay);
  t.field("forceDirection", &BottlesThrower::forceDirection);
  t.field("throwForce", &BottlesThrower::throwForce);
  t.field("torque", &BottlesThrower::torque);
  t.field("airFriction", &BottlesThrower::airFriction);
  t.field("next", &BottlesThrower::next, engine::FieldUse::Both);
}

TORVANE_DEFINE_TYPE(BottlesThrower)

}  // namespace torvane
