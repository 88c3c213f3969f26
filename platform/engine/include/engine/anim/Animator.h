#pragma once
// Runs an animator controller on an object: parameters, triggers, states and their transitions,
// animation events, state machine behaviours and inverse-kinematics goals. There is no skeleton
// here; the renderer reads the state and the IK goals.
//
// Animators advance in the late per-frame phase, after the per-frame callbacks and delayed calls,
// so parameters set during a frame count in that frame. Transitions are immediate (a cross-fade
// is a plain switch). While the animator is disabled or its object inactive, nothing advances
// and a Play is ignored; becoming active and enabled again starts over from the entry states with
// the parameters at their defaults (unless keepStateOnDisable), as a freshly shown model does.
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
  std::string name;  // empty when no state is playing
  std::string layerName;
  int layer = 0;
  float normalizedTime = 0;  // state lengths played; grows past 1 (a looping state counts its loops)
  float length = 0;          // seconds at speed 1
  bool loop = false;
  float speed = 1;
  // "Chat" or "Base Layer.Chat".
  bool isName(std::string_view stateName) const;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

struct IKGoal {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float positionWeight = 0;
  float rotationWeight = 0;
};

// Components on the animator's object that pin limbs implement this; the animator calls it each
// frame in its IK pass (after resetting every goal's weights to 0) while they are active and enabled.
class AnimatorIKListener {
 public:
  virtual ~AnimatorIKListener() = default;
  virtual void onAnimatorIK(Animator& animator, int layer) = 0;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
  TORVANE_COMPONENT(Animator, Behaviour)
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;  // UnscaledTime plays on while paused
  bool keepStateOnDisable = false;

  static void reflect(TypeBuilder<Animator>& t);

  // Replaces the controller and starts it from its entry states.
  void setController(std::shared_ptr<const AnimatorController> newController);

  // ---- parameters -------------------------------------------------------------------------
  // A name the controller does not declare is kept as a parameter of the setter's type (so code
  // and tests can read it back); no transition reads it.
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool hasParameter(const std::string& name) const;

  // ---- states -----------------------------------------------------------------------------
  // Switches a layer to a state ("Chat" or "Base Layer.Chat"): the current state is left (its
  // behaviours told), the new one entered at `normalizedTime`. With kKeepTime a state that is
  // already playing goes on where it is. An unknown state is logged as an error.
  void Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
  void CrossFade(const std::string& state, float duration, int layer = 0);
  // Back to the entry states, parameters to their defaults.
  void Rebind();
  AnimatorStateInfo currentState(int layer = 0) const;
  bool isInTransition(int layer = 0) const { return false; }
  int layerCount() const;

  // Tells `behaviour` when the state of that name (on any layer) is entered and left.
  void addStateBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour);

  // ---- inverse kinematics -----------------------------------------------------------------
  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, Quat rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik(goal).position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return ik(goal).rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik(goal).rotationWeight; }
  const IKGoal& ik(AvatarIKGoal goal) const { return ik_[static_cast<std::size_t>(goal)]; }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  struct Parameter {
    AnimatorParameterType type;
    float value;
  };
  struct LayerState {
    int state = -1;
    double time = 0;           // seconds into the state, unwrapped
    bool fresh = false;        // entered since the last step: events at time 0 are still due
    std::uint64_t serial = 0;  // which entry this is, so a step notices a switch made by a callback
  };
  using Behaviours = std::vector<std::shared_ptr<StateMachineBehaviour>>;

  bool ensureRunning();
  void bind();
  const AnimatorLayer* layerDef(int layer) const;
  void setParameter(const std::string& name, AnimatorParameterType type, float value);
  float parameterValue(const std::string& name) const;
  void enterState(int layer, int state, double seconds);
  void stepLayer(int layer, double dt);
  void fireEvents(int layer, const AnimatorState& state, double from, double to);
  void sendEvent(const AnimatorState& state, const AnimationEvent& event);
  const AnimatorTransition* pickTransition(int layer) const;
  bool holds(const AnimatorTransition& t, const LayerState& s, const AnimatorState& state) const;
  bool holds(const AnimatorCondition& c) const;
  void consumeTriggers(const AnimatorTransition& t);
  void notify(int layer, bool entering);
  void runIKPass();

  void playOp(std::string state) { Play(state); }
  void setTriggerOp(std::string name) { SetTrigger(name); }
  void resetTriggerOp(std::string name) { ResetTrigger(name); }

  std::map<std::string, Parameter, std::less<>> parameters_;
  std::vector<LayerState> layers_;
  std::map<std::string, Behaviours, std::less<>> codeBehaviours_;
  std::vector<std::vector<Behaviours>> fileBehaviours_;  // the controller's, by layer and state, made per animator
  std::array<IKGoal, 4> ik_{};
  bool bound_ = false;
  bool restartPending_ = false;  // switched off without keepStateOnDisable: start over when back
  std::uint64_t entries_ = 0;    // state entries so far, rebinds included
};

}  // namespace engine

TORVANE_ENUM(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
             {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"})
