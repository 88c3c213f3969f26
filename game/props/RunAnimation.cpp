/*
 * Finds the animator in start, checks it and the clip, and plays the state by the clip's name.
 * Each missing piece throws with its own message, and the animator is not kept afterwards.
 */
#include "props/RunAnimation.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace torvane {

void RunAnimation::start() {
  engine::Animator* animator = getComponent<engine::Animator>();
  if (!animator) throw engine::NullReference("RunAnimation: the object has no animator");
  if (!defaultAnimation) throw engine::NullReference("RunAnimation: no defaultAnimation is set");
  animator->Play(defaultAnimation->name());
}

void RunAnimation::reflect(engine::TypeBuilder<RunAnimation>& t) {
  t.field("defaultAnimation", &RunAnimation::defaultAnimation);
}

TORVANE_DEFINE_TYPE(RunAnimation)

}  // namespace torvane
