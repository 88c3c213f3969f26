/*
 * Turns the animator's leaving of a state into one SkipCutscene call on the mission controller,
 * passing this behaviour's own flag.
 */
#include "story/AnimationCompletedBehaviour.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "mission/GamePlay.h"

namespace torvane {

void AnimationCompletedBehaviour::onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  animator.engine().log().info("OnCutsceneFinished");
  GamePlay::instance->SkipCutscene(isLevelStartCutscene);
}

}  // namespace torvane
