/*
 * While following is on, each frame may run a timed search for a target and then takes one follow
 * step, which switches between Idle and Run by distance and drives the agent and the animation.
 * The search and the follow step share `player` and `aiState`. Damage takes a separate path that
 * reports the death, leaves a body and removes the civilian. `start` has to run first, since the
 * follow step uses the agent it fetches.
 */
#include "actors/CivilianAI.h"

#include "actors/BodyPartIK.h"
#include "actors/ActorHelpers.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Collider.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/Physics.h"
#include "mission/GamePlay.h"

namespace torvane {

namespace {
constexpr const char* kKilledByPlayer = "You killed an innocent";
constexpr const char* kKilledByOthers = "You failed to protect the innocent";
}  // namespace

void CivilianAI::start() {
  rot = transform().rotation();
  controller.reset(getComponent<engine::CharacterController>());
  aiState = AIState::Idle;
  agent.reset(getComponent<engine::NavMeshAgent>());
  agent->speed = speed;
  // The follow step reads the agent's copy, so changing `approachDistance` after this has no
  // effect on where it stops.
  agent->stoppingDistance = approachDistance;
}

void CivilianAI::update() {
  if (!followPlayer) return;
  // The first look around comes on the first frame the civilian follows.
  if (searchTarget && engine().time() > next) {
    SearchForTarget();
    next = static_cast<float>(engine().time()) + kSearchSeconds;
  }
  followStep();
}

// Runs after the target while it is further than the stopping distance; once stopped, it only
// starts again when the target is more than 5 further than that yet still within reach.
void CivilianAI::followStep() {
  if (!player) return;
  dist = glm::length(player->position() - transform().position());
  if (aiState == AIState::Idle) {
    setMovement(0);
    // With a stopping distance of 5 and a reach of 30, an idle civilian sets off only between 10
    // and 30. The gap from 5 to 10 keeps it from starting and stopping at each small step of the
    // target.
    if (!(dist < detectDistance && dist > agent->stoppingDistance + kRestartBand)) return;
    aiState = AIState::Run;
  }
  // Idle may have just become Run above, so the first movement comes in the same frame as the
  // decision.
  if (aiState != AIState::Run) return;
  // The reach is not checked here: once running, it keeps after a target that gets further away
  // than `detectDistance`.
  if (dist > agent->stoppingDistance) {
    setMovement(2);
    Movement();
  } else {
    setMovement(0);
    Stop();
    aiState = AIState::Idle;
  }
}

void CivilianAI::setMovement(float value) {
  if (animator) animator->SetFloat("movementX", value);
}

// An extraction point anywhere in the sphere wins over the player, whatever the order; the player
// only becomes the target while there is none yet.
void CivilianAI::SearchForTarget() {
  for (engine::Collider* collider : engine::Physics::overlapSphere(engine(), transform().position(), detectDistance)) {
    engine::GameObject& found = collider->gameObject();
    if (found.compareTag("Extraction")) {
      player.reset(&found.transform());
      // Ends the searches in `update`, so a later look around cannot replace the extraction point.
      searchTarget = false;
      aiState = AIState::Run;
      return;
    }
    // Without the check for an existing target, every search near the player would put a waiting
    // civilian back into Run.
    if (found.compareTag("Player") && !player) {
      player.reset(&found.transform());
      aiState = AIState::Run;
    }
  }
}

void CivilianAI::Movement() {
  // Set again on every running frame because the target moves; the stop flag is cleared because an
  // earlier `Stop` leaves it on.
  agent->SetDestination(player->position());
  agent->isStopped = false;
}

void CivilianAI::Stop() { agent->isStopped = true; }

void CivilianAI::ApplyDamage(int dmg, const std::string& attackerTag) {
  health -= dmg;
  // Death needs health below zero: from 100, two hits of 50 leave 0 and the civilian still stands.
  if (health >= 0 || dead) return;
  // Set before the report, so a further hit on the same civilian cannot report the death twice.
  dead = true;
  GamePlay::instance->CivilianKilled(attackerTag == "Player" ? kKilledByPlayer : kKilledByOthers);
  if (deadBody) copyAt(engine(), *deadBody, transform().position());
  engine().destroy(gameObject());
}

void CivilianAI::RestoreBehaviour() {
  if (BodyPartIK* pose = animator->getComponent<BodyPartIK>()) engine().destroy(*pose);
  animator->Play("Chat");
  // `update` returns early until this is set, so neither searching nor running happens before the
  // release.
  followPlayer = true;
}

void CivilianAI::reflect(engine::TypeBuilder<CivilianAI>& t) {
  t.state("controller", &CivilianAI::controller);
  t.field("animator", &CivilianAI::animator);
  t.state("aiState", &CivilianAI::aiState);
  t.state("player", &CivilianAI::player);
  t.field("health", &CivilianAI::health, engine::FieldUse::Both);
  t.field("maxHealth", &CivilianAI::maxHealth);
  t.field("speed", &CivilianAI::speed);
  t.state("rot", &CivilianAI::rot);
  t.field("followPlayer", &CivilianAI::followPlayer, engine::FieldUse::Both);
  t.field("detectDistance", &CivilianAI::detectDistance);
  t.field("approachDistance", &CivilianAI::approachDistance);
  t.state("dist", &CivilianAI::dist);
  t.state("dead", &CivilianAI::dead);
  t.field("deadBody", &CivilianAI::deadBody);
  t.field("searchTarget", &CivilianAI::searchTarget, engine::FieldUse::Both);
  t.state("next", &CivilianAI::next);
  t.state("agent", &CivilianAI::agent);
  t.op("SearchForTarget", &CivilianAI::SearchForTarget);
  t.op("Movement", &CivilianAI::Movement);
  t.op("Stop", &CivilianAI::Stop);
  t.op("RestoreBehaviour", &CivilianAI::RestoreBehaviour);
}

TORVANE_DEFINE_TYPE(CivilianAI)

}  // namespace torvane
