#pragma once
// An animation clip: keyed tracks that move, turn, scale and switch objects and set fields of their
// components, and events at a time. Clips are data files under content/ (content/animations/*.json);
// an animator state plays one (AnimatorController.h).
//
// {
//   "length": 2, "loop": false,
//   "tracks": [
//     {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 3, 0]}]},
//     {"path": "Lid", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [-80, 0, 0]}]},
//     {"path": "Lid/Glow", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 1, "value": true}]},
//     {"path": "Lamp", "component": "Light", "field": "intensity", "interpolation": "Stepped",
//      "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 2, "interpolation": "Linear"}, {"time": 2, "value": 1}]}
//   ],
//   "events": [{"time": 1, "function": "PlayCreak", "argument": 2}]
// }
//
// "path" names a descendant of the animator's object by its slash-separated names ("" or left out:
// the animator's own object). A track animates one property:
// - "property": "position", "rotation" or "scale": the object's local position, local rotation
//   (Euler degrees as in scene files, each angle interpolated on its own, so a key of 360 turns all
//   the way round) or local scale;
// - "property": "active": the object's active flag;
// - "component": type, "field": name: a reflected float, double, bool, 2D/3D vector or colour field
//   of the first component of that type on the object, or "enabled" for a behaviour's enabled flag.
// Keys are in time order (equal times make a jump). A key's "interpolation" ("Linear" or
// "Stepped", by default the track's, which is "Linear" by default) says how the value goes from
// that key to the next: blended, or held until the next key's time. On/off values always step.
// Before the first key a track holds the first value, after the last the last.
//
// "length" is in seconds (left out: the time of the last key or event, or 1 when there is none);
// "loop" makes an animator state that plays the clip loop. Events call the named operation (with
// the optional argument) on the animator object's components as the state's clock passes their
// time, once on every pass of a loop.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Reflection.h"

namespace engine {

enum class TrackProperty { Position, Rotation, Scale, Active, Field };
enum class TrackInterpolation { Linear, Stepped };
// What a field track writes: the field's type, or a behaviour's enabled flag.
enum class TrackValueKind { Float, Double, Bool, Vec2, Vec3, Color, Enabled };

// A sampled value: up to four numbers (x, y, z; r, g, b, a); on/off values are 0 or 1.
struct TrackValue {
  std::array<float, 4> v{0, 0, 0, 0};
  bool operator==(const TrackValue&) const = default;
};

struct AnimationKey {
  double time = 0;
  TrackValue value;
  TrackInterpolation interpolation = TrackInterpolation::Linear;  // towards the next key
};

struct AnimationTrack {
  std::string path;  // of the animated object below the animator's, empty for its own
  TrackProperty property = TrackProperty::Position;
  std::string component;  // field tracks: the component type and the field
  std::string field;
  TrackValueKind valueKind = TrackValueKind::Vec3;
  std::vector<AnimationKey> keys;  // at least one, in time order

  // How many numbers a value of this track has (1 for single numbers and on/off values).
  int width() const;
  bool isOnOff() const;
  // The value at `time` seconds into the clip (not wrapped: see AnimationClip::clipTime).
  TrackValue sample(double time) const;
  // "Lid.rotation", "Lamp:Light.intensity": the track as messages name it.
  std::string describe() const;
};

// The function called by an animation event, with its optional argument, at a time of its state.
struct AnimationEvent {
  double time = 0;
  std::string function;
  OpArg argument;
};

class AnimationClip : public Asset {
 public:
  static constexpr std::string_view kKind = "animation clip";
  double length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order

  // Seconds into the clip at `stateTime` seconds into a state playing it: wrapped for a looping
  // clip, held at the end for one that plays once.
  double clipTime(double stateTime) const;

  // Reads a clip; throws AssetError naming `fileName` and the track or event at fault.
  static std::shared_ptr<AnimationClip> parse(const std::string& text, const std::string& fileName);
};

// Times within this of a key or an event count as at it, so that 60 frames of 1/60 s reach 1 s.
inline constexpr double kAnimationTimeSlack = 1e-9;

}  // namespace engine

TORVANE_ENUM(engine::TrackInterpolation, {engine::TrackInterpolation::Linear, "Linear"},
             {engine::TrackInterpolation::Stepped, "Stepped"})
