#pragma once
// Draws a glTF model at its object and poses it. With an Animator on the object (or a parent), the
// animator's state picks the clip: the clip named like the state ("Chat", "Plant", "Defeat"), or
// for a blend tree state the locomotion clips by "movementX" (0 idle, 1 walk, 2 run, 5 action
// pose), blended between the two nearest; during a transition the next state's pose is blended in
// by the transition's weight; the animator's IK goals bend the limbs of a person's rig (joints named
// LeftUpperArm, LeftLowerArm, LeftHand and the like) to reach them. Without an animator it loops
// `clip`, and Play runs a one-shot clip (a weapon's "Fire", "Reload", "Draw") before going back to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/model/Model.h"
#include "engine/model/Pose.h"

namespace engine {

class Animator;

// Which clips an animator layer shows now: the current state's, and during a transition the next
// one's, mixed in by `weight` (0: the current state alone).
struct AnimatorBlend {
  std::string current;
  float currentTime = 0;  // normalised
  bool currentLoops = true;
  std::string next;
  float nextTime = 0;
  bool nextLoops = true;
  float weight = 0;
};
AnimatorBlend animatorBlend(const Animator& animator, int layer = 0);

class ModelRenderer : public Behaviour {
  TORVANE_COMPONENT(ModelRenderer, Behaviour)
 public:
  std::shared_ptr<const Model> model;
  Color color{1, 1, 1, 1};  // multiplies the model's own colours
  bool castShadows = true;
  std::string clip;           // played without an animator; empty: the rest pose
  bool loop = true;           // false holds the clip's last pose (a death)
  float speed = 1;            // of the clip and one-shots
  std::string blendParameter = "movementX";

  static void reflect(TypeBuilder<ModelRenderer>& t);

  // Plays a clip of the model once, then goes back to `clip`. An unknown clip is ignored.
  void Play(std::string clipName);
  const std::string& playing() const { return oneShot_.empty() ? clip : oneShot_; }

  // Poses the model for this frame (once per frame, however often it is asked) and hands back the
  // model-space transform of every node and the joint matrices of every skin.
  void evaluate();
  const std::vector<Mat4>& nodeTransforms() const { return transforms_; }
  const std::vector<Mat4>& jointMatrices(int skin) const;

  void update() override;
  void onEnable() override;

  // The locomotion clips of the blend tree, by the value of `blendParameter`.
  static constexpr struct {
    float value;
    const char* clip;
  } kLocomotion[] = {{0, "Idle"}, {1, "Walk"}, {2, "Run"}, {5, "Action"}};

 private:
  Animator* findAnimator() const;
  void poseForState(const std::string& state, float normalizedTime, bool loops, Pose& out);
  void poseClip(int clipIndex, float seconds, Pose& out) const;
  bool reachForGoals(const Animator& animator);

  std::string oneShot_;
  std::string lastClip_;
  double clipTime_ = 0;
  std::uint64_t evaluatedFrame_ = ~std::uint64_t{0};
  const Model* evaluatedModel_ = nullptr;
  Pose pose_, next_, scratch_;
  std::vector<Mat4> transforms_;
  std::vector<std::vector<Mat4>> joints_;
};

}  // namespace engine
