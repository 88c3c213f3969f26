/*
 * Poses a skinned model and produces the joint matrices for each of its skins. update advances the
 * clip clock, and evaluate builds the pose at most once per frame and model. The pose comes from
 * the nearest enabled Animator at or above the object, or else from the component's own clip or a
 * one-shot started by Play. Limbs are then bent towards the animator's IK goals, and jointMatrices
 * returns what the last evaluate left.
 */
#include "engine/scene/ModelRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/model/LimbIK.h"

namespace engine {

TORVANE_DEFINE_TYPE(ModelRenderer)

namespace {

// "Base Layer.Chat" → "Chat".
std::string stateName(const std::string& name) {
  // Searching from the end drops every layer prefix, and a name without a dot is returned whole.
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Seconds into a clip of `duration` for a normalised time: looping wraps, one-shots hold the end.
float clipSeconds(float normalizedTime, float duration, bool loops) {
  // An empty clip always sits at 0. For a 4 second clip, a normalised time of 2.25 gives 1 second
  // when looping and 4 seconds when not.
  if (duration <= 0) return 0;
  const float t = loops ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
  return t * duration;
}

}  // namespace

// The next state is filled in only during an active transition; evaluate skips the second pose
// when its name is empty or the weight is 0.
AnimatorBlend animatorBlend(const Animator& animator, int layer) {
  const AnimatorTransitionInfo transition = animator.transitionInfo(layer);
  AnimatorBlend blend;
  blend.current = stateName(transition.from.name);
  blend.currentTime = transition.from.normalizedTime;
  blend.currentLoops = transition.from.loop;
  if (transition.active()) {
    blend.next = stateName(transition.to.name);
    blend.nextTime = transition.to.normalizedTime;
    blend.nextLoops = transition.to.loop;
    blend.weight = std::clamp(transition.weight, 0.0f, 1.0f);
  }
  return blend;
}

void ModelRenderer::reflect(TypeBuilder<ModelRenderer>& t) {
  t.field("model", &ModelRenderer::model)
      .field("color", &ModelRenderer::color)
      .field("castShadows", &ModelRenderer::castShadows)
      .field("clip", &ModelRenderer::clip)
      .field("loop", &ModelRenderer::loop)
      .field("speed", &ModelRenderer::speed)
      .field("blendParameter", &ModelRenderer::blendParameter);
  t.op("Play", &ModelRenderer::Play);
}

// An unknown clip or a missing model leaves the present playback untouched. Playing the same clip
// again restarts it, and update clears it when it ends.
void ModelRenderer::Play(std::string clipName) {
  if (!model || model->findClip(clipName) < 0) return;
  oneShot_ = std::move(clipName);
  clipTime_ = 0;
}

// A one-shot cut off by disabling does not resume; the clock starts again at 0.
void ModelRenderer::onEnable() {
  oneShot_.clear();
  clipTime_ = 0;
}

void ModelRenderer::update() {
  // A change of clip during a one-shot is noticed only after the one-shot ends, because lastClip_
  // is not updated until then.
  if (clip != lastClip_ && oneShot_.empty()) {
    lastClip_ = clip;
    if (!loop) clipTime_ = 0;  // a held clip (a death) plays from its start
  }
  // The clock is not wrapped here; evaluate and poseForState each take it modulo the length of the
  // clip they sample.
  clipTime_ += engine().deltaTime() * speed;
  if (oneShot_.empty() || !model) return;
  const int index = model->findClip(oneShot_);
  // The index is tested before use, since the model may have been swapped for one without this
  // clip after Play checked it.
  if (index < 0 || clipTime_ >= model->clips[static_cast<size_t>(index)].duration) {
    oneShot_.clear();
    clipTime_ = 0;
  }
}

// The search starts at this object and climbs. A disabled animator is passed over, so one further
// up can still drive the model.
Animator* ModelRenderer::findAnimator() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* animator = t->gameObject().getComponent<Animator>(); animator && animator->enabled()) return animator;
  return nullptr;
}

void ModelRenderer::poseClip(int clipIndex, float seconds, Pose& out) const {
  // The rest pose is written first, so a missing clip (index below 0) shows the model at rest
  // instead of an old pose.
  restPose(*model, out);
  if (clipIndex >= 0) sampleClip(*model, model->clips[static_cast<size_t>(clipIndex)], seconds, out);
}

// A state's pose: its own clip, or the locomotion blend for a blend tree (any state without a clip
// of its name), weighted between the two clips whose parameter values hold the animator's value.
void ModelRenderer::poseForState(const std::string& state, float normalizedTime, bool loops, Pose& out) {
  // A clip with the state's own name wins over the locomotion blend.
  const int own = model->findClip(state);
  if (own >= 0) {
    const ModelClip& c = model->clips[static_cast<size_t>(own)];
    poseClip(own, clipSeconds(normalizedTime, c.duration, loops), out);
    return;
  }
  const Animator* animator = findAnimator();
  const float value = animator ? animator->GetFloat(blendParameter) : 0;
  // The search needs kLocomotion sorted by rising value. With values 0, 2 and 5 and a parameter of
  // 3, upper stops at 5, lower is 2 and the weight is 1/3. Below the first or above the last
  // value, lower equals upper, the span is 0 and one clip plays alone.
  size_t upper = 0;
  while (upper + 1 < std::size(kLocomotion) && kLocomotion[upper].value < value) ++upper;
  const size_t lower = upper > 0 && kLocomotion[upper].value > value ? upper - 1 : upper;
  const float span = kLocomotion[upper].value - kLocomotion[lower].value;
  const float weight = span > 0 ? std::clamp((value - kLocomotion[lower].value) / span, 0.0f, 1.0f) : 0.0f;
  // Locomotion clips loop on the game clock, each at its own length, so feet keep their rhythm.
  const auto seconds = [&](int index) {
    const float duration = index >= 0 ? model->clips[static_cast<size_t>(index)].duration : 0;
    return duration > 0 ? static_cast<float>(std::fmod(clipTime_, static_cast<double>(duration))) : 0.0f;
  };
  const int a = model->findClip(kLocomotion[lower].clip);
  const int b = model->findClip(kLocomotion[upper].clip);
  poseClip(a, seconds(a), out);
  if (weight > 0 && b != a) {
    // The second clip needs its own buffer, because out may be either pose_ or next_ when evaluate
    // calls.
    poseClip(b, seconds(b), scratch_);
    blendPoses(out, scratch_, weight, out);
  }
}

void ModelRenderer::evaluate() {
  if (!model) return;
  const std::uint64_t frame = engine().frameCount();
  // Repeated calls in one frame cost nothing, while a model swapped within the frame is still
  // posed afresh. Other changes made after the first call show from the next frame.
  if (frame == evaluatedFrame_ && evaluatedModel_ == model.get()) return;
  evaluatedFrame_ = frame;
  evaluatedModel_ = model.get();

  if (const Animator* animator = findAnimator()) {
    const AnimatorBlend blend = animatorBlend(*animator);
    poseForState(blend.current, blend.currentTime, blend.currentLoops, pose_);
    // The next state is posed into next_ and mixed into pose_, so pose_ must already hold the
    // current state.
    if (blend.weight > 0 && !blend.next.empty()) {
      poseForState(blend.next, blend.nextTime, blend.nextLoops, next_);
      blendPoses(pose_, next_, blend.weight, pose_);
    }
  } else {
    const int index = model->findClip(playing());
    const float duration = index >= 0 ? model->clips[static_cast<size_t>(index)].duration : 0;
    // A one-shot never wraps, even with loop set; its time is held at the clip's end until update
    // clears it.
    const bool wraps = oneShot_.empty() && loop;
    const float seconds = duration <= 0 ? 0.0f
                          : wraps       ? static_cast<float>(std::fmod(clipTime_, static_cast<double>(duration)))
                                        : std::min(static_cast<float>(clipTime_), duration);
    poseClip(index, seconds, pose_);
  }
  // The IK step works from these transforms, so they must exist first. They are computed again
  // when a limb was reached, so that the skins follow the bent pose.
  modelTransforms(*model, pose_, transforms_);
  if (const Animator* animator = findAnimator(); animator && reachForGoals(*animator))
    modelTransforms(*model, pose_, transforms_);
  // One matrix list per skin; the size follows the model, which may have changed since the last
  // frame.
  joints_.resize(model->skins.size());
  for (size_t skin = 0; skin < model->skins.size(); ++skin)
    engine::jointMatrices(*model, static_cast<int>(skin), transforms_, joints_[skin]);
}

// The animator's IK goals (hands pinned by a game component, say) bend the limbs of a person's
// rig, found by the joints' names. Goals are in world space; the pose is in this object's space.
bool ModelRenderer::reachForGoals(const Animator& animator) {
  static constexpr struct {
    AvatarIKGoal goal;
    const char *upper, *lower, *end;
  } kLimbs[] = {{AvatarIKGoal::LeftHand, "LeftUpperArm", "LeftLowerArm", "LeftHand"},
                {AvatarIKGoal::RightHand, "RightUpperArm", "RightLowerArm", "RightHand"},
                {AvatarIKGoal::LeftFoot, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot"},
                {AvatarIKGoal::RightFoot, "RightUpperLeg", "RightLowerLeg", "RightFoot"}};
  bool reached = false;
  for (const auto& limb : kLimbs) {
    const IKGoal& goal = animator.ik(limb.goal);
    // A goal takes part when either weight is above 0, so a hand can be turned without being
    // moved.
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
    const LimbChain chain = findLimb(*model, limb.upper, limb.lower, limb.end);
    // A rig without joints of these names gives no valid chain and keeps its animated pose.
    if (!chain.valid()) continue;
    const Mat4 toModel = transform().worldToLocalMatrix();
    // The position uses w = 1 so that the object's translation counts. The rotation is taken
    // relative to the object's: a goal turned exactly like the object becomes no rotation at all.
    const LimbGoal local{Vec3(toModel * Vec4(goal.position, 1)), glm::inverse(transform().rotation()) * goal.rotation,
                         goal.positionWeight, goal.rotationWeight};
    reachLimb(*model, chain, local, transforms_, pose_);
    reached = true;
  }
  return reached;
}

// A skin out of range, or any skin before the first evaluate, gets a shared empty list, so the
// returned reference stays valid. Call evaluate first to get this frame's matrices.
const std::vector<Mat4>& ModelRenderer::jointMatrices(int skin) const {
  static const std::vector<Mat4> none;
  return skin >= 0 && static_cast<size_t>(skin) < joints_.size() ? joints_[static_cast<size_t>(skin)] : none;
}

}  // namespace engine
