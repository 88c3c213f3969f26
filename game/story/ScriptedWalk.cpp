/*
 * Stages, walks and dismisses an actor for scripted acts. No state is kept here: the caller holds
 * the noted position between stageActor and sendActorBack, and calls walkStep each frame until it
 * returns true.
 */
#include "story/ScriptedWalk.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"

namespace torvane {

void setMovement(engine::Animator* animator, float value) {
  if (animator) animator->SetFloat("movementX", value);
}

engine::Animator* stageActor(engine::GameObject& actor, const engine::Transform& start, engine::Vec3& previousPosition) {
  // Must be read before the move to the start point, or the actor's old place is lost.
  previousPosition = actor.transform().position();
  actor.setActive(true);
  auto* animator = actor.getComponent<engine::Animator>();
  actor.transform().setPosition(start.position());
  return animator;
}

void sendActorBack(engine::GameObject& actor, engine::Vec3 previousPosition) {
  actor.transform().setPosition(previousPosition);
  actor.setActive(false);
}

bool walkStep(engine::Transform& actor, engine::Animator* animator, const engine::Transform& act, engine::Vec3 target,
              const WalkLeg& leg, float frameTime) {
  // Arrival leaves the gait as it was, so the caller sets what follows.
  if (glm::distance(actor.position(), target) <= leg.arrival) return true;
  setMovement(animator, leg.gait);
  actor.lookAt(target);
  // Scaled by frame time: speed 2 over 0.05 seconds moves 0.1 metres.
  actor.translate(act.forward() * leg.speed * frameTime);
  return false;
}

}  // namespace torvane
