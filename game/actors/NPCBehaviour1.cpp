/*
 * Runs a one-way walk from a single flag. start() caches the components and schedules
 * StartMoving(), which raises `move`; from then on update() steps the body towards the goal until
 * StopMoving() lowers the flag. While it is down, update() returns before it touches the goal or
 * the controller.
 */
#include "actors/NPCBehaviour1.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Rigidbody.h"

namespace torvane {

void NPCBehaviour1::start() {
  actor.reset(&gameObject());
  animator.reset(getComponent<engine::Animator>());
  controller.reset(getComponent<engine::CharacterController>());
  invoke(&NPCBehaviour1::StartMoving, moveAfterTime);
}

// Walking: faces the goal on its own level and steps forward; gravity only while it walks.
void NPCBehaviour1::update() {
  if (!move) return;
  engine::Transform& body = actor->transform();
  const engine::Vec3 goal = moveTowardPoint->position();
  const float dt = static_cast<float>(engine().deltaTime());
  // Height counts here although the steps are level, so the goal must lie within 1 m of the body's
  // origin vertically too.
  if (glm::length(goal - body.position()) > kArrivalRadius) {
    animator->SetFloat("movementX", 1);
    // The goal's height is swapped for the body's own, which keeps the forward direction
    // horizontal.
    body.lookAt({goal.x, body.position().y, goal.z});
    controller->Move(transform().forward() * kWalkSpeed * dt);
  } else {
    StopMoving();
  }
  // Still runs on the arrival frame, since the lowered flag takes effect at the next update().
  if (!controller->isGrounded()) controller->Move(-transform().up() * kFallSpeed * dt);
}

void NPCBehaviour1::StartMoving() { move = true; }

// "movementX" stays as it was: the second animation takes over from the walk.
void NPCBehaviour1::StopMoving() {
  move = false;
  if (secondAnimation) animator->Play(secondAnimation->name());
}

void NPCBehaviour1::reflect(engine::TypeBuilder<NPCBehaviour1>& t) {
  t.state("actor", &NPCBehaviour1::actor);
  t.field("moveTowardPoint", &NPCBehaviour1::moveTowardPoint);
  t.state("animator", &NPCBehaviour1::animator);
  t.state("rb", &NPCBehaviour1::rb);
  t.state("controller", &NPCBehaviour1::controller);
  t.field("moveAfterTime", &NPCBehaviour1::moveAfterTime);
  t.state("move", &NPCBehaviour1::move);
  t.field("secondAnimation", &NPCBehaviour1::secondAnimation);
  t.op("StartMoving", &NPCBehaviour1::StartMoving);
  t.op("StopMoving", &NPCBehaviour1::StopMoving);
}

TORVANE_DEFINE_TYPE(NPCBehaviour1)

}  // namespace torvane
