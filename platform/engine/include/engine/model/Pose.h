#pragma once
// Poses of a model's node hierarchy: clips sampled at a time, two poses blended, the nodes' model
// space transforms and the joint matrices a skin is drawn with (the matrices the GPU multiplies
// each vertex by, weighted by its joint weights).
#include <vector>

#include "engine/Math.h"
#include "engine/model/Model.h"

namespace engine {

struct NodePose {
  Vec3 translation{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

using Pose = std::vector<NodePose>;  // one per node of the model

// The model's rest pose (the nodes' own transforms).
void restPose(const Model& model, Pose& out);

// Sets the nodes the clip animates to their values at `seconds` (clamped to the clip; a looping
// caller wraps it first); other nodes keep what `out` holds. Linear keys interpolate (rotations by
// shortest-path slerp), step keys hold.
void sampleClip(const Model& model, const ModelClip& clip, float seconds, Pose& out);

// a + (b − a) × weight, node by node (rotations slerped); weight 0 gives a, 1 gives b.
void blendPoses(const Pose& a, const Pose& b, float weight, Pose& out);

// Model-space transforms of every node for a pose.
void modelTransforms(const Model& model, const Pose& pose, std::vector<Mat4>& out);

// The joint matrices of `skin` for the node transforms, relative to the node the mesh hangs on
// (glTF's rule: the mesh node's own transform does not apply to skinned vertices).
void jointMatrices(const Model& model, int skin, const std::vector<Mat4>& transforms, std::vector<Mat4>& out);

Mat4 composeTransform(const NodePose& pose);

}  // namespace engine
