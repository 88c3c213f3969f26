/*
 * Sets the hand goals anew in each inverse-kinematics pass from where the points are at that
 * moment, so the hands follow points that move. The goals go to the animator handed in with the
 * pass, not to the one start fetches.
 */
#include "actors/BodyPartIK.h"

#include "engine/Engine.h"

namespace torvane {

using engine::AvatarIKGoal;

void BodyPartIK::start() { animator.reset(getComponent<engine::Animator>()); }

// Only the hands are pinned; the other parts are named but set no goal.
void BodyPartIK::onAnimatorIK(engine::Animator& pass, int) {
  if (!isIKActive) return;
  switch (bodyPart) {
    // A single hand uses point 0, whichever hand it is; Hands takes 0 for the left and 1 for the
    // right. A list that is too short makes at() throw.
    case BodyPart::RightHand: pin(pass, AvatarIKGoal::RightHand, *ikPoints.at(0)); break;
    case BodyPart::LeftHand: pin(pass, AvatarIKGoal::LeftHand, *ikPoints.at(0)); break;
    case BodyPart::Hands:
      pin(pass, AvatarIKGoal::LeftHand, *ikPoints.at(0));
      pin(pass, AvatarIKGoal::RightHand, *ikPoints.at(1));
      break;
    default: break;
  }
}

void BodyPartIK::pin(engine::Animator& pass, AvatarIKGoal goal, const engine::GameObject& point) {
  pass.SetIKPositionWeight(goal, 1);
  pass.SetIKRotationWeight(goal, 1);
  pass.SetIKPosition(goal, point.transform().position());
  pass.SetIKRotation(goal, point.transform().rotation());
}

void BodyPartIK::reflect(engine::TypeBuilder<BodyPartIK>& t) {
  t.field("isIKActive", &BodyPartIK::isIKActive, engine::FieldUse::Both);
  t.field("bodyPart", &BodyPartIK::bodyPart);
  t.field("ikPoints", &BodyPartIK::ikPoints);
  t.state("animator", &BodyPartIK::animator);
}

TORVANE_DEFINE_TYPE(BodyPartIK)

}  // namespace torvane
