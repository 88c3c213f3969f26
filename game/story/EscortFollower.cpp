/*
 * Keeps a character near the player by looking at intervals instead of every frame. Each look
 * measures the gap, then either clears the agent's path or gives it a speed and a destination,
 * with the gait set to match.
 */
#include "story/EscortFollower.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/world/NavMeshAgent.h"
#include "mission/GamePlay.h"
#include "story/ScriptedWalk.h"

namespace torvane {

void EscortFollower::update() {
  const float now = static_cast<float>(engine().time());
  // The next look is timed only once a player exists, so until then this tries again every frame.
  if (now < nextPath_ || !GamePlay::instance || !GamePlay::instance->player) return;
  nextPath_ = now + repathSeconds;
  auto* agent = getComponent<engine::NavMeshAgent>();
  if (!agent) return;
  const engine::Vec3 player = GamePlay::instance->player->transform().position();
  const engine::Vec3 at = transform().position();
  // Height is left out: a player straight overhead gives a gap of 0, and the follower stands.
  const float gap = glm::distance(engine::Vec3(player.x, 0, player.z), engine::Vec3(at.x, 0, at.z));
  if (gap <= keepDistance) {
    agent->ResetPath();
    setMovement(getComponent<engine::Animator>(), 0);
    return;
  }
  // With the defaults a gap of 4 walks at 1.8, exactly 6 still walks, and 7 runs at 4.2.
  const bool run = gap > runDistance;
  agent->speed = run ? runSpeed : walkSpeed;
  agent->SetDestination(player);
  setMovement(getComponent<engine::Animator>(), run ? 2 : 1);
}

void EscortFollower::reflect(engine::TypeBuilder<EscortFollower>& t) {
  t.field("keepDistance", &EscortFollower::keepDistance);
  t.field("runDistance", &EscortFollower::runDistance);
  t.field("walkSpeed", &EscortFollower::walkSpeed);
  t.field("runSpeed", &EscortFollower::runSpeed);
  t.field("repathSeconds", &EscortFollower::repathSeconds);
  t.state("nextPath", &EscortFollower::nextPath_);
}

TORVANE_DEFINE_TYPE(EscortFollower)

}  // namespace torvane
