#pragma once
// Two-bone limb reaching: bends a limb of three joints (an upper arm, its lower arm and the hand)
// so that the end joint reaches a target, keeping the limb in the plane it is bent in, and turns the
// end joint to a given rotation. Works on a model's pose in model space; the caller recomputes the
// node transforms afterwards.
#include <vector>

#include "engine/Math.h"
#include "engine/model/Pose.h"

namespace engine {

struct LimbChain {
  int upper = -1, lower = -1, end = -1;  // node indices; `lower` is `upper`'s child, `end` is `lower`'s
  bool valid() const { return upper >= 0 && lower >= 0 && end >= 0; }
};

// The chain of nodes named `upper`, `lower` and `end`, or an invalid one when the model lacks any or
// they do not hang on each other.
LimbChain findLimb(const Model& model, const char* upper, const char* lower, const char* end);

struct LimbGoal {
  Vec3 position{0, 0, 0};     // model space
  Quat rotation{1, 0, 0, 0};  // model space
  float positionWeight = 0;   // 0 keeps the animated pose, 1 reaches the target
  float rotationWeight = 0;
};

// Changes the local rotations of the chain's three joints in `pose`; `transforms` are the model
// space transforms of that pose (modelTransforms). A target out of reach stretches the limb
// towards it.
void reachLimb(const Model& model, const LimbChain& chain, const LimbGoal& goal, const std::vector<Mat4>& transforms,
               Pose& pose);

}  // namespace engine
