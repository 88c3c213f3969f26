/*
 * Looks up the animator once in start, keeps it in a field registered as state, and plays the
 * state that bears the clip's name. The clip is fixed by playAnim; no random draw is made.
 */
#include "props/RandomAnimation.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace torvane {

void RandomAnimation::start() {
  animator.reset(getComponent<engine::Animator>());
  if (!playAnim) throw engine::NullReference("RandomAnimation: no playAnim is set");
  animator->Play(playAnim->name());
}

void RandomAnimation::reflect(engine::TypeBuilder<RandomAnimation>& t) {
  t.state("animator", &RandomAnimation::animator).field("playAnim", &RandomAnimation::playAnim);
}

TORVANE_DEFINE_TYPE(RandomAnimation)

}  // namespace torvane
