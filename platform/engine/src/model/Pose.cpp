/*
 * Turns animation clips into matrices for drawing. A pose holds each node's translation, rotation
 * and scale relative to its parent: restPose fills it from the model, sampleClip overwrites the
 * parts a clip animates, and blendPoses mixes two poses. modelTransforms then chains the local
 * transforms down the hierarchy, and jointMatrices combines its output with a skin's inverse bind
 * matrices.
 */
#include "engine/model/Pose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The key pair around `t` and how far between them it lies.
void bracket(const std::vector<float>& times, float t, size_t& a, size_t& b, float& f) {
  // Times outside the keys hold the nearest end key, with no extrapolation or looping.
  if (times.size() < 2 || t <= times.front()) {
    a = b = 0;
    f = 0;
    return;
  }
  if (t >= times.back()) {
    a = b = times.size() - 1;
    f = 0;
    return;
  }
  // The early returns guarantee a key on both sides. With keys at 0, 1 and 3, a time of 1.5 gives
  // b = 2, a = 1 and f = 0.25.
  b = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  a = b - 1;
  const float span = times[b] - times[a];
  f = span > 0 ? (t - times[a]) / span : 0;
}

// Keys store w last, but the constructor takes it first.
Quat asQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

}  // namespace

Mat4 composeTransform(const NodePose& pose) {
  Mat4 m = glm::mat4_cast(pose.rotation);
  // Scaling the columns applies scale before rotation; the translation comes last.
  m[0] *= pose.scale.x;
  m[1] *= pose.scale.y;
  m[2] *= pose.scale.z;
  m[3] = Vec4(pose.translation, 1);
  return m;
}

void restPose(const Model& model, Pose& out) {
  out.resize(model.nodes.size());
  for (size_t i = 0; i < model.nodes.size(); ++i)
    out[i] = {model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale};
}

void sampleClip(const Model& model, const ModelClip& clip, float seconds, Pose& out) {
  // A pose of the right size is not reset, so nodes the clip doesn't animate keep their earlier
  // values; call restPose first for a clean start.
  if (out.size() != model.nodes.size()) restPose(model, out);
  for (const AnimationChannel& channel : clip.channels) {
    if (channel.node < 0 || static_cast<size_t>(channel.node) >= out.size() || channel.times.empty()) continue;
    size_t a = 0, b = 0;
    float f = 0;
    bracket(channel.times, seconds, a, b, f);
    // Holds the earlier key's value until the next key's time is reached.
    if (channel.interpolation == Interpolation::Step) f = 0;
    NodePose& node = out[static_cast<size_t>(channel.node)];
    const Vec4& va = channel.values[a];
    const Vec4& vb = channel.values[b];
    switch (channel.path) {
      case ChannelPath::Translation: node.translation = glm::mix(Vec3(va), Vec3(vb), f); break;
      case ChannelPath::Scale: node.scale = glm::mix(Vec3(va), Vec3(vb), f); break;
      case ChannelPath::Rotation: node.rotation = glm::normalize(glm::slerp(asQuat(va), asQuat(vb), f)); break;
    }
  }
}

void blendPoses(const Pose& a, const Pose& b, float weight, Pose& out) {
  const size_t n = std::min(a.size(), b.size());
  out.resize(n);
  const float w = std::clamp(weight, 0.0f, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    out[i].translation = glm::mix(a[i].translation, b[i].translation, w);
    out[i].scale = glm::mix(a[i].scale, b[i].scale, w);
    out[i].rotation = glm::normalize(glm::slerp(a[i].rotation, b[i].rotation, w));
  }
}

void modelTransforms(const Model& model, const Pose& pose, std::vector<Mat4>& out) {
  out.resize(model.nodes.size());
  // The order must list parents before children, since a child reads its parent's entry in out,
  // which has to be written already in this call.
  for (int index : model.order) {
    const auto i = static_cast<size_t>(index);
    const Mat4 local = i < pose.size() ? composeTransform(pose[i]) : Mat4(1);
    const int parent = model.nodes[i].parent;
    out[i] = parent >= 0 ? out[static_cast<size_t>(parent)] * local : local;
  }
}

void jointMatrices(const Model& model, int skin, const std::vector<Mat4>& transforms, std::vector<Mat4>& out) {
  out.clear();
  if (skin < 0 || static_cast<size_t>(skin) >= model.skins.size()) return;
  const ModelSkin& s = model.skins[static_cast<size_t>(skin)];
  out.resize(s.joints.size());
  // The inverse bind matrix acts first, taking a vertex into the joint's space; the joint's
  // current transform then carries it to the posed place.
  for (size_t j = 0; j < s.joints.size(); ++j) out[j] = transforms[static_cast<size_t>(s.joints[j])] * s.inverseBind[j];
}

}  // namespace engine
