#pragma once
// An animator controller: the state machine an Animator runs, read from content/animators/*.json.
//
// {
//   "parameters": [ {"name": "movementX", "type": "float", "default": 0}, {"name": "Close", "type": "trigger"} ],
//   "entry": "Idle",
//   "states": [
//     {"name": "Idle", "length": 1, "loop": true},
//     {"name": "Open", "clip": "animations/door_open.json", "events": [{"time": 0.25, "function": "PlayCreak"}]},
//     {"name": "Closing", "length": 0.4,
//      "behaviours": [{"type": "AnimationCompletedBehaviour", "fields": {"isLevelStartCutscene": true}}]}
//   ],
//   "transitions": [
//     {"from": "Idle", "to": "Open", "conditions": [{"parameter": "movementX", "mode": "Greater", "threshold": 0.5}]},
//     {"from": "Any", "to": "Closing", "trigger": "Close", "duration": 0.25},
//     {"from": "Closing", "to": "Idle", "exitTime": 1}
//   ]
// }
//
// Several layers: "layers": [ {"name": "Base Layer", "entry": ..., "states": ..., "transitions": ...}, ... ]
// instead of the top-level "entry", "states" and "transitions" (which make the one layer "Base Layer").
// A state's length is in seconds at speed 1; "exitTime" is in state lengths (1: when the state has
// played once). A state with a "clip" (a content path, or a clip written inline as an object, see
// AnimationClip.h) plays its tracks and events, and takes its length and loop from it; the
// state's own events come on top.
//
// A transition with a "duration" (seconds of the layer's clock, default 0: a switch) blends from
// the state being left into the next one, which starts "offset" state lengths in (default 0);
// while it runs, both states play, both fire their events, no other transition is taken, and the
// state being left is only left (its behaviours told) when the blend is done. Condition modes: If, IfNot (bools and triggers), Greater, Less, Equals, NotEqual.
// "trigger": "X" is short for the condition {"parameter": "X", "mode": "If"}. Transitions from "Any"
// are tried first, then those of the current state, in file order; the first that holds is taken.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Reflection.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

class ReadContext;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

class StateMachineBehaviour;

// A state machine behaviour named in the file: its registered type, and how one is made with the
// file's field values (each animator makes its own).
struct StateBehaviourDesc {
  std::string type;
  std::function<std::shared_ptr<StateMachineBehaviour>(ReadContext&)> make;
};

struct AnimatorState {
  std::string name;
  double length = 1;
  bool loop = false;
  float speed = 1;
  std::shared_ptr<const AnimationClip> clip;  // or none
  // Called on the components of the animator's object as the state's clock passes their time:
  // the state's own and its clip's, in time order.
  std::vector<AnimationEvent> events;
  std::vector<StateBehaviourDesc> behaviours;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<double> exitTime;   // in state lengths
  bool canTransitionToSelf = true;  // for transitions from any state
  double duration = 0;              // seconds of blending; 0 switches at once
  double offset = 0;                // where the next state starts, in its lengths
};

struct AnimatorLayer {
  std::string name;
  int entry = 0;
  bool ikPass = false;  // the base layer always runs the IK pass
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Index of a state by name ("Idle" or "Base Layer.Idle"), or -1.
  int find(std::string_view stateName) const;
};

class AnimatorController : public Asset {
 public:
  static constexpr std::string_view kKind = "animator controller";
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  const AnimatorParameter* parameter(std::string_view name) const;

  // Reads a controller (named after `fileName`, with no content path); throws AssetError naming
  // `fileName` and the offending entry.
  static std::shared_ptr<AnimatorController> parse(const std::string& text, const std::string& fileName);
  // Loads content/<path> once per engine; throws AssetError.
  static std::shared_ptr<const AnimatorController> load(Engine& engine, const std::string& path);
};

// Controller fields in scene files are content paths ("animators/civilian.json"), checked when the
// scene is read.
template <>
struct Codec<std::shared_ptr<const AnimatorController>, void> {
  static const FieldCodec& get();
};

}  // namespace engine

TORVANE_ENUM(engine::AnimatorParameterType, {engine::AnimatorParameterType::Float, "float"},
             {engine::AnimatorParameterType::Int, "int"}, {engine::AnimatorParameterType::Bool, "bool"},
             {engine::AnimatorParameterType::Trigger, "trigger"})
TORVANE_ENUM(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
             {engine::AnimatorConditionMode::IfNot, "IfNot"}, {engine::AnimatorConditionMode::Greater, "Greater"},
             {engine::AnimatorConditionMode::Less, "Less"}, {engine::AnimatorConditionMode::Equals, "Equals"},
             {engine::AnimatorConditionMode::NotEqual, "NotEqual"})
