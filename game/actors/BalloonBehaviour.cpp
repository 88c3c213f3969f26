/*
 * Switches world gravity on the body to match useGravity at the start, then pushes the balloon
 * along direction in each physics step while that is off.
 */
#include "actors/BalloonBehaviour.h"

#include "engine/Engine.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"

namespace torvane {

void BalloonBehaviour::start() {
  rigidBody.reset(getComponent<engine::Rigidbody>());
  if (!rigidBody) throw engine::NullReference("balloon '" + gameObject().name() + "' has no physics body");
  rigidBody->useGravity = useGravity;
}

void BalloonBehaviour::fixedUpdate() {
  if (useGravity || !rigidBody) return;
  // Only the strength of gravity counts here, not its direction: at strength 10, a direction of
  // (0, 0.8, 0) accelerates the balloon upwards by 8.
  const float gravity = glm::length(engine::Physics::gravity(engine()));
  rigidBody->AddForce(direction * gravity, engine::ForceMode::Acceleration);
}

void BalloonBehaviour::reflect(engine::TypeBuilder<BalloonBehaviour>& t) {
  t.state("rigidBody", &BalloonBehaviour::rigidBody);
  t.field("useGravity", &BalloonBehaviour::useGravity);
  t.field("direction", &BalloonBehaviour::direction, engine::FieldUse::Both);
}

TORVANE_DEFINE_TYPE(BalloonBehaviour)

}  // namespace torvane
