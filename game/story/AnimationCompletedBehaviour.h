#pragma once
// Attached to a camera-animation state of the cutscene camera's animation controller (named in the
// controller file): when the state is left, the cutscene is over and control goes back to the
// mission controller.
#include "engine/Reflection.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace torvane {

class AnimationCompletedBehaviour : public engine::StateMachineBehaviour {
 public:
  bool isLevelStartCutscene = false;  // passed to the hand-back

  void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

  static void reflect(engine::RecordBuilder<AnimationCompletedBehaviour>& r) {
    r.field("isLevelStartCutscene", &AnimationCompletedBehaviour::isLevelStartCutscene);
  }
};

}  // namespace torvane
