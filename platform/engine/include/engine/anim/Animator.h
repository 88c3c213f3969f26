#pragma once
// Runs an animator controller on an object: parameters, triggers, states and their transitions,
// the tracks and events of the states' clips, state machine behaviours and inverse-kinematics
// goals. There is no skeleton here; the renderer reads the states, the blend between them and
// the IK goals.
//
// Animators advance in the late per-frame phase, after the per-frame callbacks and delayed calls,
// so parameters set during a frame count in that frame. Each step advances the states' clocks,
// fires the events they passed, takes a transition, then writes the clips' tracks: layer after
// layer, so a later layer's tracks win where two animate the same property.
//
// A transition with a duration (or a CrossFade) blends: both states play, and every property the
// two clips animate is written as the blend of both by the weight of the next state, which rises
// linearly from 0 to 1 over the duration (rotations are blended as rotations; on/off values and
// stepped fields switch at half way). A property only one of the two animates is blended with the
// value it had when the transition began. While the animator is disabled or its object inactive,
// nothing advances and a Play is ignored; becoming active and enabled again starts over from the
// entry states with the parameters at their defaults (unless keepStateOnDisable), as a freshly
// shown model does.
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <set>
#include <string_view>
#include <tuple>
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
  std::string clip;  // the name of the state's clip (its file name without extension), or empty
  // "Chat" or "Base Layer.Chat".
  bool isName(std::string_view stateName) const;
};

// The blend of one layer between two states, for a renderer that blends skeletal animations:
// draw `from` with weight 1 − `weight` and `to` with `weight`. Outside a transition `to` is empty
// (no name) and `weight` is 0: `from` alone is the pose.
struct AnimatorTransitionInfo {
  AnimatorStateInfo from;  // the state being left: currentState(layer)
  AnimatorStateInfo to;    // the state being entered: nextState(layer)
  float weight = 0;        // of `to`, linear in time: 0 at the start, 1 at the end
  float duration = 0;      // seconds of the layer's clock
  float elapsed = 0;       // seconds since the transition began
  bool active() const { return !to.name.empty(); }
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
  // A Play during a transition ends it: both states are left.
  void Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
  // Blends into the state (started from its beginning) over `duration` seconds; a transition
  // already running is finished at once first. The state already playing, or already being
  // blended into, is left as it is; a duration of 0 or less is a Play from the beginning.
  void CrossFade(const std::string& state, float duration, int layer = 0);
  // Back to the entry states, parameters to their defaults.
  void Rebind();
  // The state playing; during a transition, the one being left (until the blend is done).
  AnimatorStateInfo currentState(int layer = 0) const;
  // The state a transition is blending into, or an empty info (no name) outside transitions.
  AnimatorStateInfo nextState(int layer = 0) const;
  AnimatorTransitionInfo transitionInfo(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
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
  // What a clip's track writes to: resolved when its state is entered.
  struct TrackTarget {
    Ref<GameObject> object;
    Ref<Component> component;           // field tracks
    const FieldInfo* field = nullptr;   // field tracks other than "enabled"
  };
  // One state's clock on a layer.
  struct Clock {
    int state = -1;
    double time = 0;     // seconds into the state, unwrapped
    bool fresh = false;  // entered since the last step: events at time 0 are still due
    std::vector<TrackTarget> targets;  // one per track of the state's clip
  };
  // A property animated on the blend's start: the object, the component, the field, the kind.
  using PropertyKey = std::tuple<const GameObject*, const Component*, const FieldInfo*, int>;
  struct LayerState {
    Clock current;
    Clock next;  // a state while a transition blends into it
    double blendTime = 0, blendDuration = 0;
    std::map<PropertyKey, TrackValue> restValues;  // of properties only one side of the blend animates
    std::uint64_t serial = 0;  // which entry this is, so a step notices a switch made by a callback
  };
  using Behaviours = std::vector<std::shared_ptr<StateMachineBehaviour>>;

  bool ensureRunning();
  void bind();
  const AnimatorLayer* layerDef(int layer) const;
  const AnimatorState* stateDef(int layer, const Clock& clock) const;
  AnimatorStateInfo infoOf(int layer, const Clock& clock) const;
  void setParameter(const std::string& name, AnimatorParameterType type, float value);
  float parameterValue(const std::string& name) const;
  bool stillOn(int layer, std::uint64_t serial) const;
  Clock startClock(int layer, int state, double seconds);
  void enterState(int layer, int state, double seconds);
  void startBlend(int layer, int state, double seconds, double duration);
  bool finishBlend(int layer);
  void stepLayer(int layer, double dt);
  bool advance(int layer, Clock& clock, double dt);
  void fireEvents(int layer, const AnimatorState& state, double from, double to);
  void sendEvent(const AnimatorState& state, const AnimationEvent& event);
  const AnimatorTransition* pickTransition(int layer) const;
  bool holds(const AnimatorTransition& t, const Clock& s, const AnimatorState& state) const;
  bool holds(const AnimatorCondition& c) const;
  void consumeTriggers(const AnimatorTransition& t);
  void notify(int layer, const Clock& clock, bool entering);
  void runIKPass();

  // ---- tracks ----
  struct Sample;
  std::vector<TrackTarget> resolveTargets(const AnimatorState& state);
  std::map<PropertyKey, Sample> sampleClock(int layer, const Clock& clock) const;
  void writeTracks(int layer);
  void captureRestValues(int layer);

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
  std::set<std::pair<const AnimationClip*, std::size_t>> warnedTracks_;  // tracks with no target, told once
};

}  // namespace engine

TORVANE_ENUM(engine::AnimatorUpdateMode, {engine::AnimatorUpdateMode::Normal, "Normal"},
             {engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"})
