#pragma once
// Pins an animated character's hands to points in the scene (a hostage whose hands are held),
// in the animation system's inverse-kinematics pass. Sits on the object of the animator.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/Animator.h"

namespace torvane {

class BodyPartIK : public engine::Behaviour, public engine::AnimatorIKListener {
  TORVANE_COMPONENT(BodyPartIK, engine::Behaviour)
 public:
  enum class BodyPart : std::int32_t {
    RightHand = 0,
    LeftHand = 1,
    Hands = 2,
    Chest = 3,
    Hip = 4,
    Neck = 5,
    Head = 6,
    Legs = 7,
    RightLeg = 8,
    LeftLeg = 9
  };

  bool isIKActive = true;
  BodyPart bodyPart = BodyPart::RightHand;
  std::vector<engine::Ref<engine::GameObject>> ikPoints;  // one point, two for Hands (left, right)
  engine::Ref<engine::Animator> animator;

  void onAnimatorIK(engine::Animator& animator, int layer) override;

  void start() override;
  static void reflect(engine::TypeBuilder<BodyPartIK>& t);

 private:
  void pin(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::GameObject& point);
};

}  // namespace torvane

TORVANE_ENUM(torvane::BodyPartIK::BodyPart, {torvane::BodyPartIK::BodyPart::RightHand, "RightHand"},
             {torvane::BodyPartIK::BodyPart::LeftHand, "LeftHand"}, {torvane::BodyPartIK::BodyPart::Hands, "Hands"},
             {torvane::BodyPartIK::BodyPart::Chest, "Chest"}, {torvane::BodyPartIK::BodyPart::Hip, "Hip"},
             {torvane::BodyPartIK::BodyPart::Neck, "Neck"}, {torvane::BodyPartIK::BodyPart::Head, "Head"},
             {torvane::BodyPartIK::BodyPart::Legs, "Legs"}, {torvane::BodyPartIK::BodyPart::RightLeg, "RightLeg"},
             {torvane::BodyPartIK::BodyPart::LeftLeg, "LeftLeg"})
