/*
 * Turns the JSON description of an animator controller into an AnimatorController and lets
 * serialized fields refer to one by content path. Both parse, for text in hand, and load, for
 * files under content/, pass the JSON to ControllerReader, which goes down through parameters,
 * layers, states and transitions, turning state names into indices and stopping at the first bad
 * entry. Parameters must be read before layers, and a layer's states before its transitions,
 * because the later parts are checked against the earlier ones. Loaded controllers are shared
 * through a cache kept per engine, and the codec at the end reaches them through load.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ClipReader.h"
#include "SceneBuilder.h"
#include "StateBehaviours.h"
#include "engine/Engine.h"
#include "engine/FieldCodec.h"
#include "engine/scene/EngineServices.h"

namespace engine {

namespace {

// As a transition's "from", this word skips the state lookup and leaves the source at its default.
// The raw text is compared, so a state that is itself called Any can only be a source in its
// prefixed form, such as "Base Layer.Any".
constexpr std::string_view kAnyState = "Any";
// Name given to the single layer built from a file that has no "layers", so its states can also be
// written as "Base Layer.Run".
constexpr std::string_view kBaseLayer = "Base Layer";

// Used for error text only, so a value without a listed name gives a placeholder instead of a
// second error.
std::string modeName(AnimatorConditionMode mode) {
  for (auto& [value, name] : EnumNames<AnimatorConditionMode>::names())
    if (value == mode) return name;
  return "?";
}

// Reads one controller file; every error names the file and the entry it is in.
class ControllerReader : anim::EntryReader {
 public:
  ControllerReader(std::string fileName, ReadContext* assets) : EntryReader(std::move(fileName)), assets_(assets) {}

  std::shared_ptr<AnimatorController> read(const Json& j) {
    expectObject(j, "the file");
    allowKeys(j, {"parameters", "layers", "entry", "states", "transitions", "ikPass"}, "the file");
    auto controller = std::make_shared<AnimatorController>();
    // Parameters go into the controller before controller_ is set and before any layer is read,
    // since checkCondition looks them up there for each transition condition.
    if (j.contains("parameters")) controller->parameters = readParameters(j["parameters"]);
    controller_ = controller.get();
    if (j.contains("layers")) {
      if (j.contains("states") || j.contains("entry") || j.contains("transitions"))
        fail("the file", "has both \"layers\" and top-level \"states\"; use one or the other");
      const Json& layers = j["layers"];
      if (!layers.is_array() || layers.empty()) fail("\"layers\"", "must be a non-empty array");
      for (std::size_t i = 0; i < layers.size(); ++i)
        controller->layers.push_back(readLayer(layers[i], "layer " + std::to_string(i), i == 0));
    } else {
      // The short form is repacked as one layer object so that both forms go through readLayer.
      // Only keys that are present are copied, which lets readLayer apply its own defaults and
      // report missing states; an empty file object therefore fails for lack of "states".
      Json base = Json::object();
      for (const char* key : {"entry", "states", "transitions", "ikPass"})
        if (j.contains(key)) base[key] = j[key];
      base["name"] = kBaseLayer;
      controller->layers.push_back(readLayer(base, "the base layer", true));
    }
    return controller;
  }

 private:
  // A number that fits a float (parameters, thresholds and speeds are floats).
  float floatNumber(const Json& j, const char* key, float fallback, const std::string& where) const {
    const double d = number(j, key, fallback, where);
    // The limit sits a little below the largest float, about 3.4e38, so the cast below stays in
    // range: 1e39 is refused here, whereas converting it would be undefined behaviour.
    if (std::fabs(d) > 3e38) fail(where, std::string("\"") + key + "\" is beyond the range of a float");
    return static_cast<float>(d);
  }
  template <class E>
  E enumValue(const Json& j, const char* key, const std::string& where) const {
    const std::string name = text(j, key, where);
    // Names must match exactly, including case. The function has no return after the loop, so it
    // relies on fail not returning.
    for (auto& [value, candidate] : EnumNames<E>::names())
      if (candidate == name) return value;
    fail(where, std::string("\"") + key + "\" must be " + codecOf<E>().kind() + ", got \"" + name + "\"");
  }

  std::vector<AnimatorParameter> readParameters(const Json& list) const {
    if (!list.is_array()) fail("\"parameters\"", "must be an array");
    std::vector<AnimatorParameter> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = "parameter " + std::to_string(i);
      const Json& p = list[i];
      expectObject(p, where);
      allowKeys(p, {"name", "type", "default"}, where);
      AnimatorParameter param;
      param.name = text(p, "name", where);
      param.type = enumValue<AnimatorParameterType>(p, "type", where);
      // The default may be a boolean or a number whatever the declared type is: true is stored as
      // 1.0 and false as 0.0. Without the key, the value from AnimatorParameter itself stands.
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else if (d.is_number()) param.defaultValue = floatNumber(p, "default", 0, where);
        else fail(where, "\"default\" must be a number or true/false");
      }
      // Names must be unique because conditions find their parameter by name and the lookup stops
      // at the first match, so a second one could never be reached.
      for (const AnimatorParameter& earlier : out)
        if (earlier.name == param.name) fail(where, "a second parameter named \"" + param.name + "\"");
      out.push_back(std::move(param));
    }
    return out;
  }

  AnimatorLayer readLayer(const Json& j, const std::string& where, bool isBase) {
    expectObject(j, where);
    allowKeys(j, {"name", "entry", "states", "transitions", "ikPass"}, where);
    AnimatorLayer layer;
    // An unnamed layer takes its position as its name, for example "layer 1", and that name then
    // also works as a prefix in state references.
    layer.name = j.contains("name") ? text(j, "name", where) : where;
    // The IK pass is on by default for the first layer only; a later layer has to ask for it.
    layer.ikPass = flag(j, "ikPass", isBase, where);
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      fail(where, "needs a non-empty \"states\" array");
    const Json& states = j["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
      AnimatorState state = readState(states[i], where + ", state " + std::to_string(i));
      // The check runs against the states already added, before this one is pushed, so it finds
      // earlier states and not the state itself.
      if (layer.find(state.name) >= 0) fail(where, "a second state named \"" + state.name + "\"");
      layer.states.push_back(std::move(state));
    }
    if (j.contains("entry")) {
      // Entry and transitions are stored as indices into layer.states, so they are resolved after
      // the state list is complete and would point at the wrong state if it were reordered later.
      // Without "entry", the layer keeps its default.
      layer.entry = layer.find(text(j, "entry", where));
      if (layer.entry < 0)
        fail(where, "the entry state \"" + j["entry"].get<std::string>() + "\" is not one of its states");
    }
    if (j.contains("transitions")) {
      const Json& transitions = j["transitions"];
      if (!transitions.is_array()) fail(where, "\"transitions\" must be an array");
      for (std::size_t i = 0; i < transitions.size(); ++i)
        layer.transitions.push_back(readTransition(transitions[i], layer, where + ", transition " + std::to_string(i)));
    }
    return layer;
  }

  AnimatorState readState(const Json& j, const std::string& where) const {
    expectObject(j, where);
    AnimatorState state;
    state.name = text(j, "name", where);
    // From here on errors carry the state's name as well as its number, for example: layer 0,
    // state 2 ("Run").
    const std::string here = where + " (\"" + state.name + "\")";
    allowKeys(j, {"name", "length", "loop", "speed", "clip", "events", "behaviours"}, here);
    if (j.contains("clip")) {
      if (j.contains("length") || j.contains("loop"))
        fail(here, "a state with a clip takes its \"length\" and \"loop\" from the clip");
      // Length and loop are copied from the clip, which is why the file may not give them as well:
      // there would be two answers to which one counts.
      state.clip = readStateClip(j["clip"], state.name, here);
      state.length = state.clip->length;
      state.loop = state.clip->loop;
    } else {
      state.length = number(j, "length", 1, here);
      // Zero is accepted, so code that divides by a state's length has to allow for it.
      if (!std::isfinite(state.length) || state.length < 0) fail(here, "\"length\" must not be negative");
      state.loop = flag(j, "loop", false, here);
    }
    state.speed = floatNumber(j, "speed", 1, here);
    if (j.contains("events")) state.events = anim::readEvents(j["events"], file_, here);
    if (state.clip) {
      state.events.insert(state.events.end(), state.clip->events.begin(), state.clip->events.end());
      // The state's own events come first in the list and the sort is stable, so at equal times
      // they stay ahead of the clip's. State events at 0.5 with clip events at 0.2 and 0.5 give
      // clip 0.2, state 0.5, clip 0.5. The clip's own list is left untouched, as other states may
      // share it.
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (j.contains("behaviours")) state.behaviours = readBehaviours(j["behaviours"], here);
    return state;
  }

  // A content path, read through the engine, or a clip written here (named after its state).
  std::shared_ptr<const AnimationClip> readStateClip(const Json& clip, const std::string& stateName,
                                                     const std::string& where) const {
    if (clip.is_object()) {
      auto written = anim::readClip(clip, file_ + ": " + where + ", clip");
      written->setIdentity(stateName, "");
      return written;
    }
    if (!clip.is_string()) fail(where, "\"clip\" must be a content path or a clip object");
    try {
      if (!assets_) throw FieldError("no assets here");
      // The cast is unchecked: it relies on resolveAsset returning an asset of the kind it was
      // asked for. Both kinds of error are caught below and raised again with the state's place in
      // the file.
      return std::static_pointer_cast<const AnimationClip>(
          assets_->resolveAsset(AnimationClip::kKind, clip.get<std::string>()));
    } catch (const FieldError& e) {
      fail(where, std::string("\"clip\": ") + e.what());
    } catch (const AssetError& e) {
      fail(where, std::string("\"clip\": ") + e.what());
    }
  }

  std::vector<StateBehaviourDesc> readBehaviours(const Json& list, const std::string& where) const {
    if (!list.is_array()) fail(where, "\"behaviours\" must be an array");
    std::vector<StateBehaviourDesc> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string here = where + ", behaviour " + std::to_string(i);
      const Json& b = list[i];
      expectObject(b, here);
      allowKeys(b, {"type", "fields"}, here);
      StateBehaviourDesc desc;
      desc.type = text(b, "type", here);
      const Json fields = b.contains("fields") ? b["fields"] : Json::object();
      // The type is looked up while reading, so an unknown name fails with the file and not when a
      // state machine is first built.
      const StateBehaviourTypes::Type* type = StateBehaviourTypes::find(desc.type);
      if (!type) fail(here, "unknown state behaviour type \"" + desc.type + "\"");
      if (assets_) {
        try {
          makeStateBehaviour(*type, fields, *assets_);  // made once here so that bad fields are refused with the file
        } catch (const FieldError& e) {
          fail(here, e.what());
        }
      }
      // Each call makes a new behaviour from its own copy of the fields, with the context the
      // caller passes in. assets_ must not be captured, since it points to a local of parse or
      // load that is gone by then. The type pointer is kept, so the registered entry has to
      // outlive the description.
      desc.make = [type, fields](ReadContext& ctx) { return makeStateBehaviour(*type, fields, ctx); };
      out.push_back(std::move(desc));
    }
    return out;
  }

  AnimatorTransition readTransition(const Json& j, const AnimatorLayer& layer, const std::string& where) const {
    expectObject(j, where);
    allowKeys(j, {"from", "to", "conditions", "trigger", "exitTime", "canTransitionToSelf", "duration", "offset"}, where);
    AnimatorTransition t;
    const std::string from = text(j, "from", where);
    if (from != kAnyState) {
      t.from = layer.find(from);
      if (t.from < 0) fail(where, "\"from\": no state \"" + from + "\"");
    }
    const std::string to = text(j, "to", where);
    t.to = layer.find(to);
    if (t.to < 0) fail(where, "\"to\": no state \"" + to + "\"");
    // "trigger" is shorthand for an If condition on that parameter. It can be combined with
    // "conditions", in which case it comes first in the list, and it goes through the same check
    // as the others.
    if (j.contains("trigger")) t.conditions.push_back({text(j, "trigger", where), AnimatorConditionMode::If, 0});
    if (j.contains("conditions")) {
      const Json& list = j["conditions"];
      if (!list.is_array()) fail(where, "\"conditions\" must be an array");
      for (std::size_t i = 0; i < list.size(); ++i)
        t.conditions.push_back(readCondition(list[i], where + ", condition " + std::to_string(i)));
    }
    for (const AnimatorCondition& c : t.conditions) checkCondition(c, where);
    if (j.contains("exitTime")) t.exitTime = number(j, "exitTime", 1, where);
    t.canTransitionToSelf = flag(j, "canTransitionToSelf", true, where);
    t.duration = number(j, "duration", 0, where);
    if (!std::isfinite(t.duration) || t.duration < 0) fail(where, "\"duration\" must be 0 or more seconds");
    t.offset = number(j, "offset", 0, where);
    if (!std::isfinite(t.offset) || t.offset < 0) fail(where, "\"offset\" must be 0 or more state lengths");
    // With neither a condition nor an exit time, nothing would say when the transition should
    // happen.
    if (t.conditions.empty() && !t.exitTime) fail(where, "needs conditions, a trigger or an exit time");
    return t;
  }

  AnimatorCondition readCondition(const Json& j, const std::string& where) const {
    expectObject(j, where);
    allowKeys(j, {"parameter", "mode", "threshold"}, where);
    AnimatorCondition c;
    c.parameter = text(j, "parameter", where);
    c.mode = enumValue<AnimatorConditionMode>(j, "mode", where);
    c.threshold = floatNumber(j, "threshold", 0, where);
    return c;
  }

  void checkCondition(const AnimatorCondition& c, const std::string& where) const {
    const AnimatorParameter* p = controller_->parameter(c.parameter);
    if (!p) fail(where, "the condition's parameter \"" + c.parameter + "\" is not declared");
    const bool onOff = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    const bool byValue = c.mode != AnimatorConditionMode::If && c.mode != AnimatorConditionMode::IfNot;
    // The two flags must differ: Bool and Trigger parameters take only If and IfNot, and number
    // parameters only the other modes. A Bool with a threshold mode gives true and true, a number
    // with If gives false and false, and both are refused.
    if (onOff == byValue)
      fail(where, "mode " + modeName(c.mode) + " does not fit the " + (onOff ? "on/off" : "number") + " parameter \"" +
                      c.parameter + "\"");
  }

  // Borrowed from the caller and used only while reading.
  ReadContext* assets_;
  // Points at the controller that read is building, which owns it; it is null until the parameters
  // are in place.
  const AnimatorController* controller_ = nullptr;
};

// State behaviour fields and clips may name assets but no scene objects; read without an engine,
// they can name neither.
class BehaviourFieldContext : public ReadContext {
 public:
  explicit BehaviourFieldContext(Engine* engine) : engine_(engine) {}
  GameObject* resolveObject(const Json&) override {
    throw FieldError("a state behaviour cannot refer to scene objects");
  }
  std::shared_ptr<const Template> resolveTemplate(const std::string& name) override {
    if (!engine_) throw FieldError("no templates here");
    return resolveTemplateField(*engine_, name);
  }
  std::shared_ptr<const Asset> resolveAsset(std::string_view kind, const std::string& path) override {
    if (!engine_) throw FieldError("no assets here");
    return resolveAssetField(*engine_, kind, path);
  }

 private:
  // Null when text is parsed without an engine; template and asset lookups then throw, which the
  // reader reports as an error in the entry that asked for them.
  Engine* engine_;
};

// Controllers already read by an engine, by content path.
struct ControllerCache {
  explicit ControllerCache(Engine&) {}
  // Keyed by the path exactly as given, so "a.json" and "./a.json" are read separately and give
  // two controllers. The transparent comparator allows lookups without building a std::string.
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byPath;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError("cannot read '" + path + "'");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace

int AnimatorLayer::find(std::string_view stateName) const {
  std::string_view bare = stateName;
  // Drops a leading layer name and dot, so in layer "Base Layer" both "Run" and "Base Layer.Run"
  // find the state Run. The size test requires at least one character after the dot and keeps the
  // index into bare within bounds.
  if (bare.size() > name.size() + 1 && bare.substr(0, name.size()) == name && bare[name.size()] == '.')
    bare = bare.substr(name.size() + 1);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == bare) return static_cast<int>(i);
  return -1;
}

// The result points into the parameters vector, so it is valid only until that vector changes.
// Null means no such parameter.
const AnimatorParameter* AnimatorController::parameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& fileName) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {  // syntax, and numbers too large for a double
    throw AssetError(fileName + ": not valid JSON: " + e.what());
  }
  // A context without an engine makes a clip or field that names an asset fail with an error;
  // clips written out inside the text still work.
  BehaviourFieldContext noAssets(nullptr);
  auto controller = ControllerReader(fileName, &noAssets).read(json);
  controller->setIdentity(std::filesystem::path(fileName).stem().string(), "");
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(Engine& engine, const std::string& path) {
  auto& cache = EngineServices::of<ControllerCache>(engine).byPath;
  // The path checks can come after this lookup because entries are added only once a path has
  // passed them and its file has been read in full.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // Two dots in a row are refused anywhere in the path, even within a file name such as
  // "run..json".
  if (path.empty() || std::filesystem::path(path).is_absolute() || path.find("..") != std::string::npos)
    throw AssetError("asset paths are relative to content/ and stay inside it: '" + path + "'");
  const std::string full = engine.contentDir() + "/" + path;
  if (!std::filesystem::is_regular_file(full)) throw AssetError("no animator controller at content/" + path);
  Json json;
  try {
    // Only JSON errors are reworded here; the AssetError from readFile passes through with its own
    // message.
    json = Json::parse(readFile(full));
  } catch (const Json::exception& e) {  // syntax, and numbers too large for a double
    throw AssetError("content/" + path + ": not valid JSON: " + e.what());
  }
  BehaviourFieldContext assets(&engine);
  std::shared_ptr<AnimatorController> controller = ControllerReader("content/" + path, &assets).read(json);
  controller->setIdentity(std::filesystem::path(path).stem().string(), path);
  // Stored last, so a file that fails to read leaves no entry and is tried again on the next call.
  // Once stored, later changes to the file are not seen through this cache.
  cache[path] = controller;
  return controller;
}

const FieldCodec& Codec<std::shared_ptr<const AnimatorController>, void>::get() {
  struct Impl : FieldCodec {
    std::string kind() const override { return std::string(AnimatorController::kKind); }
    // The field arrives as an untyped pointer and must really be a shared_ptr to a const
    // AnimatorController. Null clears it; if anything throws, the field keeps its old value,
    // because the assignment happens only after load returns.
    void read(const Json& v, void* f, ReadContext&) const override {
      auto& field = *static_cast<std::shared_ptr<const AnimatorController>*>(f);
      if (v.is_null()) return field.reset();
      if (!v.is_string()) throwExpected("a content path", v);
      // Controllers are the engine's own asset kind, so they are read through the running engine.
      if (!Engine::hasCurrent()) throw FieldError("no engine to read animator controllers with");
      try {
        field = AnimatorController::load(Engine::current(), v.get<std::string>());
      } catch (const AssetError& e) {
        // Load failures become FieldError, the error this codec's other checks also raise, so
        // callers need to handle only one type.
        throw FieldError(e.what());
      }
    }
    Json write(const void* f, WriteContext&) const override {
      // A controller made in code has no path to be read back from: copies go without it.
      const auto& field = *static_cast<const std::shared_ptr<const AnimatorController>*>(f);
      return field && !field->path().empty() ? Json(field->path()) : Json(nullptr);
    }
  };
  // One stateless instance serves all callers and lives until the program ends, so the returned
  // reference can be kept.
  static const Impl impl;
  return impl;
}

}  // namespace engine
