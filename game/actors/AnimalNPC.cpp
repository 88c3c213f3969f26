#include "actors/AnimalNPC.h"

#include "actors/ActorHelpers.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/world/CharacterController.h"

namespace torvane {

void AnimalNPC::start() {
  animator.reset(mainModel->getComponent<engine::Animator>());
  rot = transform().rotation();
  controller.reset(getComponent<engine::CharacterController>());
  isWalk = false;
  isIdle = true;
}

// `next` starts at 1 on a clock that already runs, so the first walk starts on the first frame.
void AnimalNPC::update() {
  turn();
  if (engine().time() > next) {
    ChangeState();
    next = static_cast<float>(engine().time()) + stateDelay;
  }
  if (isIdle) animator->SetFloat("movementX", 0);
  if (isWalk) {
    animator->SetFloat("movementX", 1);
    if (allowDir) {
      ChangeDirection();
      allowDir = false;
    }
    turn();  // a walking animal turns twice as fast
  }
  Movement();
}

void AnimalNPC::turn() {
  transform().setRotation(turnTowards(transform().rotation(), rot, kTurnRate * static_cast<float>(engine().deltaTime())));
}

void AnimalNPC::Movement() {
  const float dt = static_cast<float>(engine().deltaTime());
  if (!controller->isGrounded()) controller->Move(-transform().up() * kFallSpeed * dt);
  if (isWalk) controller->Move(transform().forward() * walkSpeed * 0.5f * dt);
}

TORVANE_DEFINE_TYPE(AnimalNPC)

}  // namespace torvane
