/*
 * Turns JSON clips into tracks of timed keys and events, and gives a track's value at a moment.
 * Loading goes from the clip to its tracks, their keys and each key's value, and stops at the
 * first problem with an AssetError that names the file and the place. A track's target is settled
 * before its keys, because the target decides how a key's value is read. The sampling code leans
 * on what loading has checked: keys in time order and a length above 0. The same checks serve
 * events that are held outside a clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>

#include "ClipReader.h"
#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {

namespace {

// Field values in clips name no objects, templates or assets.
class PlainValues : public ReadContext {
 public:
  // The codecs need a context to read with. This one refuses references, so a clip stays plain
  // data that does not depend on a scene.
  GameObject* resolveObject(const Json&) override { throw FieldError("a clip value cannot refer to objects"); }
  std::shared_ptr<const Template> resolveTemplate(const std::string&) override {
    throw FieldError("a clip value cannot name templates");
  }
  std::shared_ptr<const Asset> resolveAsset(std::string_view, const std::string&) override {
    throw FieldError("a clip value cannot name assets");
  }
};

// Pairs a field's codec with the way a track stores its values.
struct FieldKind {
  const FieldCodec* codec;
  TrackValueKind kind;
};

// The field types a track can animate.
std::optional<TrackValueKind> valueKindOf(const FieldCodec* codec) {
  // Codecs are told apart by address, so a field matches by its exact C++ type. An int field, for
  // one, is not in the table and cannot be animated.
  const FieldKind kinds[] = {{&codecOf<float>(), TrackValueKind::Float}, {&codecOf<double>(), TrackValueKind::Double},
                             {&codecOf<bool>(), TrackValueKind::Bool},   {&codecOf<Vec2>(), TrackValueKind::Vec2},
                             {&codecOf<Vec3>(), TrackValueKind::Vec3},   {&codecOf<Color>(), TrackValueKind::Color}};
  for (const FieldKind& k : kinds)
    if (k.codec == codec) return k.kind;
  return std::nullopt;
}

// The base supplies the file name and the checks that throw. The two public methods are the entry
// points behind readClip() and readEvents().
class Reader : anim::EntryReader {
 public:
  using EntryReader::EntryReader;

  std::shared_ptr<AnimationClip> clip(const Json& j) {
    expectObject(j, "the clip");
    allowKeys(j, {"length", "loop", "tracks", "events", "comment"}, "the clip");
    auto clip = std::make_shared<AnimationClip>();
    // Tracks and events are read before the length, because a clip without a length takes it from
    // them.
    if (j.contains("tracks")) {
      const Json& list = j["tracks"];
      if (!list.is_array()) fail("the clip", "\"tracks\" must be an array");
      for (std::size_t i = 0; i < list.size(); ++i) clip->tracks.push_back(track(list[i], "track " + std::to_string(i)));
    }
    if (j.contains("events")) clip->events = events(j["events"], "");
    clip->loop = flag(j, "loop", false, "the clip");
    if (j.contains("length")) {
      clip->length = time(j["length"], "the clip", "length");
      // clipTime() divides by the length, so zero is refused.
      if (clip->length <= 0) fail("the clip", "\"length\" must be more than 0");
    } else {
      // With the last key at 1.5 and the last event at 2, the length is 2. A clip with nothing
      // after time 0 gets 1, which keeps the length above 0. Taking keys.back() relies on track()
      // having refused empty key lists.
      double last = 0;
      for (const AnimationTrack& t : clip->tracks) last = std::max(last, t.keys.back().time);
      for (const AnimationEvent& e : clip->events) last = std::max(last, e.time);
      clip->length = last > 0 ? last : 1;
    }
    return clip;
  }

  // `owner` names what holds the events ("state 2 (\"Open\")"), empty for the clip itself.
  std::vector<AnimationEvent> events(const Json& list, const std::string& owner) const {
    if (!list.is_array()) fail(owner.empty() ? "the clip" : owner, "\"events\" must be an array");
    std::vector<AnimationEvent> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string here = (owner.empty() ? std::string() : owner + ", ") + "event " + std::to_string(i);
      const Json& e = list[i];
      expectObject(e, here);
      allowKeys(e, {"time", "function", "argument"}, here);
      AnimationEvent event;
      event.time = e.contains("time") ? time(e["time"], here, "time") : 0;
      event.function = text(e, "function", here);
      if (e.contains("argument")) event.argument = argument(e["argument"], here);
      out.push_back(std::move(event));
    }
    // Unlike keys, events may stand in any order in the file. The stable sort keeps events with
    // equal times in file order, which is then the order they fire in.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return out;
  }

 private:
  // Seconds: a finite number, not negative.
  double time(const Json& v, const std::string& what, const char* key) const {
    if (!v.is_number()) fail(what, std::string("\"") + key + "\" must be a number of seconds");
    const double t = v.get<double>();
    if (!std::isfinite(t) || t < 0 || t > 1e9) fail(what, std::string("\"") + key + "\" must be 0 or more seconds");
    return t;
  }
  OpArg argument(const Json& a, const std::string& what) const {
    // The JSON type picks the argument's type: true stays a bool, 3 becomes an int and 3.0 a
    // float. The integer test must come before the general number test, which accepts integers
    // too.
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number_integer()) {
      const auto wide = a.get<long long>();
      if (wide < INT_MIN || wide > INT_MAX) fail(what, "\"argument\" is beyond the 32-bit range");
      return static_cast<int>(wide);
    }
    if (a.is_number()) {
      const double d = a.get<double>();
      // The limit lies just under the largest float, so the narrowing below cannot give infinity.
      if (!std::isfinite(d) || std::fabs(d) > 3e38) fail(what, "\"argument\" is beyond the range of a float");
      return static_cast<float>(d);
    }
    if (a.is_string()) return a.get<std::string>();
    fail(what, "\"argument\" must be true/false, a number or a text");
  }

  AnimationTrack track(const Json& j, std::string what) const {
    expectObject(j, what);
    allowKeys(j, {"path", "property", "component", "field", "interpolation", "keys"}, what);
    AnimationTrack t;
    if (j.contains("path")) t.path = text(j, "path", what, true);
    // One of the two keys is enough to count as a field track, so that a half-written target gets
    // the more exact message from fieldTarget().
    const bool isField = j.contains("component") || j.contains("field");
    // Equal means that both kinds of target were given, or neither.
    if (isField == j.contains("property"))
      fail(what, "needs either a \"property\" (position, rotation, scale, active) or a \"component\" and a \"field\"");
    if (isField) fieldTarget(j, t, what);
    else propertyTarget(text(j, "property", what), t, what);
    // From here on messages also name the target, which is why it is read before the keys.
    what += " (" + t.describe() + ")";
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    if (j.contains("interpolation")) interpolation = interpolationOf(j["interpolation"], what);
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) fail(what, "needs a non-empty \"keys\" array");
    const Json& keys = j["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
      AnimationKey k = key(keys[i], t, interpolation, what + ", key " + std::to_string(i));
      // Equal times are allowed and make a jump: with keys of value 0 and 5 both at time 1,
      // sample() gives 5 at time 1.
      if (!t.keys.empty() && k.time < t.keys.back().time)
        fail(what + ", key " + std::to_string(i), "keys must be in time order");
      t.keys.push_back(k);
    }
    return t;
  }

  void propertyTarget(const std::string& name, AnimationTrack& t, const std::string& what) const {
    const std::pair<const char*, TrackProperty> properties[] = {{"position", TrackProperty::Position},
                                                                {"rotation", TrackProperty::Rotation},
                                                                {"scale", TrackProperty::Scale},
                                                                {"active", TrackProperty::Active}};
    for (auto [candidate, property] : properties)
      if (name == candidate) {
        t.property = property;
        // Position, rotation and scale are each stored as three numbers; active is an on/off
        // value.
        t.valueKind = property == TrackProperty::Active ? TrackValueKind::Bool : TrackValueKind::Vec3;
        return;
      }
    fail(what, "unknown property \"" + name + "\" (position, rotation, scale or active)");
  }

  void fieldTarget(const Json& j, AnimationTrack& t, const std::string& what) const {
    if (!j.contains("component") || !j.contains("field")) fail(what, "a field track needs a \"component\" and a \"field\"");
    t.property = TrackProperty::Field;
    t.component = text(j, "component", what);
    t.field = text(j, "field", what);
    const TypeInfo* type = TypeRegistry::instance().find(t.component);
    if (!type) fail(what, "unknown component type \"" + t.component + "\"");
    // Handled before the field lookup because it is a switch of Behaviour, not a reflected field
    // of the component, so it needs a type that derives from Behaviour.
    if (t.field == "enabled") {
      if (!type->isA(Behaviour::staticType())) fail(what, t.component + " cannot be switched off (not a behaviour)");
      t.valueKind = TrackValueKind::Enabled;
      return;
    }
    const FieldInfo* field = type->findField(t.field);
    if (!field) fail(what, t.component + " has no field \"" + t.field + "\"");
    // Settles here, while the file loads, whether the field's type can be animated, so sampling
    // need not ask again.
    const auto kind = valueKindOf(field->codec);
    if (!kind)
      fail(what, "the field " + t.component + "." + t.field + " is " + field->codec->kind() +
                     "; tracks animate numbers, on/off values, vectors and colours");
    t.valueKind = *kind;
  }

  TrackInterpolation interpolationOf(const Json& v, const std::string& what) const {
    // Comparing the JSON value directly covers wrong types too: a number or null equals neither
    // text and ends in the error.
    if (v == "Linear") return TrackInterpolation::Linear;
    if (v == "Stepped") return TrackInterpolation::Stepped;
    fail(what, "\"interpolation\" must be \"Linear\" or \"Stepped\", got " + dumpJson(v));
  }

  AnimationKey key(const Json& j, const AnimationTrack& t, TrackInterpolation trackDefault,
                   const std::string& what) const {
    expectObject(j, what);
    allowKeys(j, {"time", "value", "interpolation"}, what);
    if (!j.contains("time")) fail(what, "needs a \"time\"");
    if (!j.contains("value")) fail(what, "needs a \"value\"");
    AnimationKey key;
    key.time = time(j["time"], what, "time");
    // A key's own setting wins over the track's. It governs the stretch from this key to the next.
    key.interpolation = j.contains("interpolation") ? interpolationOf(j["interpolation"], what) : trackDefault;
    // On/off values must not be mixed into something like 0.5, so they step whatever the file asks
    // for.
    if (t.isOnOff()) key.interpolation = TrackInterpolation::Stepped;
    key.value = value(j["value"], t, what);
    return key;
  }

  TrackValue value(const Json& v, const AnimationTrack& t, const std::string& what) const {
    // Values go through the codecs that component fields use, so a clip accepts the same
    // spellings. Whatever the kind, the result lands in four floats.
    PlainValues ctx;
    TrackValue out;
    try {
      switch (t.valueKind) {
        case TrackValueKind::Float:
        case TrackValueKind::Double: {
          double d = 0;
          codecOf<double>().read(v, &d, ctx);
          // Both number kinds are read as double and checked before narrowing: 1e39 is refused
          // here instead of turning into infinity.
          if (std::fabs(d) > 3e38) throw FieldError("beyond the range of a float");
          out.v[0] = static_cast<float>(d);
          break;
        }
        case TrackValueKind::Bool:
        case TrackValueKind::Enabled: {
          bool b = false;
          codecOf<bool>().read(v, &b, ctx);
          out.v[0] = b ? 1.0f : 0.0f;
          break;
        }
        case TrackValueKind::Vec2: {
          Vec2 p;
          codecOf<Vec2>().read(v, &p, ctx);
          // Unused places are set to 0, since sample() interpolates the whole array without
          // looking at the kind.
          out.v = {p.x, p.y, 0, 0};
          break;
        }
        case TrackValueKind::Vec3: {
          Vec3 p;
          codecOf<Vec3>().read(v, &p, ctx);
          out.v = {p.x, p.y, p.z, 0};
          break;
        }
        case TrackValueKind::Color: {
          Color c;
          codecOf<Color>().read(v, &c, ctx);
          out.v = {c.r, c.g, c.b, c.a};
          break;
        }
      }
    } catch (const FieldError& e) {
      // A codec knows nothing of the file, so its error is thrown again with the file, track and
      // key.
      fail(what, std::string("\"value\": ") + e.what());
    }
    // Catches infinities and NaN from any of the kinds, which would otherwise spread through every
    // mix they take part in.
    for (float f : out.v)
      if (!std::isfinite(f)) fail(what, "\"value\" must be finite numbers");
    return out;
  }

};

}  // namespace

int AnimationTrack::width() const {
  // How many places of a value's array carry data; a number or an on/off value uses one.
  switch (valueKind) {
    case TrackValueKind::Vec2: return 2;
    case TrackValueKind::Vec3: return 3;
    case TrackValueKind::Color: return 4;
    default: return 1;
  }
}

bool AnimationTrack::isOnOff() const {
  return valueKind == TrackValueKind::Bool || valueKind == TrackValueKind::Enabled;
}

TrackValue AnimationTrack::sample(double time) const {
  if (keys.empty()) return {};
  // The last key at or before `time` (a key within the slack counts as reached).
  auto after = std::upper_bound(keys.begin(), keys.end(), time + kAnimationTimeSlack,
                                [](double t, const AnimationKey& k) { return t < k.time; });
  // Before the first key its value holds, just as the last key's value holds after the end.
  if (after == keys.begin()) return keys.front().value;
  const AnimationKey& from = *(after - 1);
  if (after == keys.end() || from.interpolation == TrackInterpolation::Stepped) return from.value;
  const AnimationKey& to = *after;
  const double span = to.time - from.time;
  // With key values 0 at time 0 and 10 at time 2, time 0.5 gives f = 0.25 and the value 2.5. The
  // clamp matters when the slack has picked a key slightly ahead of the time, which would make the
  // fraction negative.
  const float f = span > 0 ? static_cast<float>(std::clamp((time - from.time) / span, 0.0, 1.0)) : 1.0f;
  TrackValue out;
  for (std::size_t i = 0; i < out.v.size(); ++i) out.v[i] = from.value.v[i] + (to.value.v[i] - from.value.v[i]) * f;
  return out;
}

std::string AnimationTrack::describe() const {
  // The path is joined with a dot before a property and a colon before a component, as in
  // "Arm/Hand.position" or "Arm:Light.color".
  const std::string on = path.empty() ? std::string() : path;
  switch (property) {
    case TrackProperty::Position: return (on.empty() ? "" : on + ".") + "position";
    case TrackProperty::Rotation: return (on.empty() ? "" : on + ".") + "rotation";
    case TrackProperty::Scale: return (on.empty() ? "" : on + ".") + "scale";
    case TrackProperty::Active: return (on.empty() ? "" : on + ".") + "active";
    case TrackProperty::Field: return (on.empty() ? "" : on + ":") + component + "." + field;
  }
  return "?";
}

double AnimationClip::clipTime(double stateTime) const {
  if (stateTime <= 0) return 0;
  if (!loop) return std::min(stateTime, length);
  // Drops whole passes: length 2 and time 5 give 2 passes and 1 second. A time just short of a
  // pass's end by less than the slack counts as the next pass; the remainder is then slightly
  // negative and is raised to 0.
  const double passes = std::floor((stateTime + kAnimationTimeSlack) / length);
  return std::max(0.0, stateTime - passes * length);
}

std::shared_ptr<AnimationClip> AnimationClip::parse(const std::string& text, const std::string& fileName) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    throw AssetError(fileName + ": not valid JSON: " + e.what());
  }
  auto clip = anim::readClip(json, fileName);
  // The clip is named after its file: "clips/Open.json" gives "Open".
  clip->setIdentity(std::filesystem::path(fileName).stem().string(), "");
  return clip;
}

namespace anim {

void EntryReader::fail(const std::string& where, const std::string& what) const {
  // Ends the read by throwing, so callers go on as if the check had held.
  throw AssetError(file_ + ": " + where + ": " + what);
}

void EntryReader::expectObject(const Json& j, const std::string& where) const {
  if (!j.is_object()) fail(where, "expected an object, got " + jsonTypeName(j));
}

void EntryReader::allowKeys(const Json& j, std::initializer_list<std::string_view> keys,
                            const std::string& where) const {
  // An unlisted key is an error, so a misspelled name is reported rather than ignored. The readers
  // above call expectObject() first.
  for (auto& [key, value] : j.items())
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) fail(where, "unknown key \"" + key + "\"");
}

std::string EntryReader::text(const Json& j, const char* key, const std::string& where, bool mayBeEmpty) const {
  // The order of the tests matters: a const lookup needs the key to be there, and the last test
  // needs a string.
  if (!j.contains(key) || !j[key].is_string() || (!mayBeEmpty && j[key].get<std::string>().empty()))
    fail(where, std::string("needs a \"") + key + "\" text");
  return j[key].get<std::string>();
}

double EntryReader::number(const Json& j, const char* key, double fallback, const std::string& where) const {
  // The fallback is for a key left out; a value of the wrong type is an error.
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) fail(where, std::string("\"") + key + "\" must be a number");
  return j[key].get<double>();
}

bool EntryReader::flag(const Json& j, const char* key, bool fallback, const std::string& where) const {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
  return j[key].get<bool>();
}

std::shared_ptr<AnimationClip> readClip(const Json& json, const std::string& where) { return Reader(where).clip(json); }

std::vector<AnimationEvent> readEvents(const Json& list, const std::string& where, const std::string& owner) {
  return Reader(where).events(list, owner);
}

}  // namespace anim

}  // namespace engine
