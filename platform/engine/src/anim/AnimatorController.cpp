#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "SceneFile.h"
#include "StateBehaviours.h"
#include "engine/Engine.h"
#include "engine/FieldCodec.h"
#include "engine/scene/EngineServices.h"

namespace engine {

namespace {

constexpr std::string_view kAnyState = "Any";
constexpr std::string_view kBaseLayer = "Base Layer";

std::string modeName(AnimatorConditionMode mode) {
  for (auto& [value, name] : EnumNames<AnimatorConditionMode>::names())
    if (value == mode) return name;
  return "?";
}

// Reads one controller file; every error names the file and the entry it is in.
class ControllerReader {
 public:
  ControllerReader(std::string fileName, ReadContext* assets) : file_(std::move(fileName)), assets_(assets) {}

  std::shared_ptr<AnimatorController> read(const Json& j) {
    expectObject(j, "the file");
    allowKeys(j, {"parameters", "layers", "entry", "states", "transitions", "ikPass"}, "the file");
    auto controller = std::make_shared<AnimatorController>();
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
      Json base = Json::object();
      for (const char* key : {"entry", "states", "transitions", "ikPass"})
        if (j.contains(key)) base[key] = j[key];
      base["name"] = kBaseLayer;
      controller->layers.push_back(readLayer(base, "the base layer", true));
    }
    return controller;
  }

 private:
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw AssetError(file_ + ": " + where + ": " + what);
  }
  void expectObject(const Json& j, const std::string& where) const {
    if (!j.is_object()) fail(where, "expected an object, got " + jsonTypeName(j));
  }
  void allowKeys(const Json& j, std::initializer_list<std::string_view> keys, const std::string& where) const {
    for (auto& [key, value] : j.items())
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) fail(where, "unknown key \"" + key + "\"");
  }
  std::string text(const Json& j, const char* key, const std::string& where) const {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      fail(where, std::string("needs a \"") + key + "\" text");
    return j[key].get<std::string>();
  }
  double number(const Json& j, const char* key, double fallback, const std::string& where) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return j[key].get<double>();
  }
  bool flag(const Json& j, const char* key, bool fallback, const std::string& where) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
  }
  template <class E>
  E enumValue(const Json& j, const char* key, const std::string& where) const {
    const std::string name = text(j, key, where);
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
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else if (d.is_number()) param.defaultValue = d.get<float>();
        else fail(where, "\"default\" must be a number or true/false");
      }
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
    layer.name = j.contains("name") ? text(j, "name", where) : where;
    layer.ikPass = flag(j, "ikPass", isBase, where);
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      fail(where, "needs a non-empty \"states\" array");
    const Json& states = j["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
      AnimatorState state = readState(states[i], where + ", state " + std::to_string(i));
      if (layer.find(state.name) >= 0) fail(where, "a second state named \"" + state.name + "\"");
      layer.states.push_back(std::move(state));
    }
    if (j.contains("entry")) {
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
    const std::string here = where + " (\"" + state.name + "\")";
    allowKeys(j, {"name", "length", "loop", "speed", "events", "behaviours"}, here);
    state.length = number(j, "length", 1, here);
    if (state.length < 0) fail(here, "\"length\" must not be negative");
    state.loop = flag(j, "loop", false, here);
    state.speed = static_cast<float>(number(j, "speed", 1, here));
    if (j.contains("events")) state.events = readEvents(j["events"], here);
    if (j.contains("behaviours")) state.behaviours = readBehaviours(j["behaviours"], here);
    return state;
  }

  std::vector<AnimationEvent> readEvents(const Json& list, const std::string& where) const {
    if (!list.is_array()) fail(where, "\"events\" must be an array");
    std::vector<AnimationEvent> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string here = where + ", event " + std::to_string(i);
      const Json& e = list[i];
      expectObject(e, here);
      allowKeys(e, {"time", "function", "argument"}, here);
      AnimationEvent event;
      event.time = number(e, "time", 0, here);
      event.function = text(e, "function", here);
      if (e.contains("argument")) event.argument = readArgument(e["argument"], here);
      out.push_back(std::move(event));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return out;
  }

  OpArg readArgument(const Json& a, const std::string& where) const {
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number_integer()) return a.get<int>();
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    fail(where, "\"argument\" must be true/false, a number or a text");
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
      const StateBehaviourTypes::Type* type = StateBehaviourTypes::find(desc.type);
      if (!type) fail(here, "unknown state behaviour type \"" + desc.type + "\"");
      if (assets_) {
        try {
          makeStateBehaviour(*type, fields, *assets_);  // made once here so that bad fields are refused with the file
        } catch (const FieldError& e) {
          fail(here, e.what());
        }
      }
      desc.make = [type, fields](ReadContext& ctx) { return makeStateBehaviour(*type, fields, ctx); };
      out.push_back(std::move(desc));
    }
    return out;
  }

  AnimatorTransition readTransition(const Json& j, const AnimatorLayer& layer, const std::string& where) const {
    expectObject(j, where);
    allowKeys(j, {"from", "to", "conditions", "trigger", "exitTime", "canTransitionToSelf"}, where);
    AnimatorTransition t;
    const std::string from = text(j, "from", where);
    if (from != kAnyState) {
      t.from = layer.find(from);
      if (t.from < 0) fail(where, "\"from\": no state \"" + from + "\"");
    }
    const std::string to = text(j, "to", where);
    t.to = layer.find(to);
    if (t.to < 0) fail(where, "\"to\": no state \"" + to + "\"");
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
    if (t.conditions.empty() && !t.exitTime) fail(where, "needs conditions, a trigger or an exit time");
    return t;
  }

  AnimatorCondition readCondition(const Json& j, const std::string& where) const {
    expectObject(j, where);
    allowKeys(j, {"parameter", "mode", "threshold"}, where);
    AnimatorCondition c;
    c.parameter = text(j, "parameter", where);
    c.mode = enumValue<AnimatorConditionMode>(j, "mode", where);
    c.threshold = static_cast<float>(number(j, "threshold", 0, where));
    return c;
  }

  void checkCondition(const AnimatorCondition& c, const std::string& where) const {
    const AnimatorParameter* p = controller_->parameter(c.parameter);
    if (!p) fail(where, "the condition's parameter \"" + c.parameter + "\" is not declared");
    const bool onOff = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    const bool byValue = c.mode != AnimatorConditionMode::If && c.mode != AnimatorConditionMode::IfNot;
    if (onOff == byValue)
      fail(where, "mode " + modeName(c.mode) + " does not fit the " + (onOff ? "on/off" : "number") + " parameter \"" +
                      c.parameter + "\"");
  }

  std::string file_;
  ReadContext* assets_;
  const AnimatorController* controller_ = nullptr;
};

// State behaviour fields may name assets but no scene objects.
class BehaviourFieldContext : public ReadContext {
 public:
  explicit BehaviourFieldContext(Engine* engine) : engine_(engine) {}
  GameObject* resolveObject(const Json&) override {
    throw FieldError("a state behaviour cannot refer to scene objects");
  }
  std::shared_ptr<const Template> resolveTemplate(const std::string& name) override {
    if (!engine_) throw FieldError("no templates here");
    try {
      return engine_->templates().get(name);
    } catch (const SceneError& e) {
      throw FieldError(e.what());
    }
  }
  std::shared_ptr<const Asset> resolveAsset(std::string_view kind, const std::string& path) override {
    if (!engine_) throw FieldError("no assets here");
    try {
      if (kind == AudioClip::kKind) return engine_->assets().load<AudioClip>(path);
      if (kind == Sprite::kKind) return engine_->assets().load<Sprite>(path);
      if (kind == Material::kKind) return engine_->assets().load<Material>(path);
      if (kind == AnimationClip::kKind) return engine_->assets().load<AnimationClip>(path);
    } catch (const AssetError& e) {
      throw FieldError(e.what());
    }
    throw FieldError("unknown asset kind");
  }

 private:
  Engine* engine_;
};

// Controllers already read by an engine, by content path.
struct ControllerCache {
  explicit ControllerCache(Engine&) {}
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
  if (bare.size() > name.size() + 1 && bare.substr(0, name.size()) == name && bare[name.size()] == '.')
    bare = bare.substr(name.size() + 1);
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == bare) return static_cast<int>(i);
  return -1;
}

const AnimatorParameter* AnimatorController::parameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& fileName) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw AssetError(fileName + ": not valid JSON: " + e.what());
  }
  BehaviourFieldContext noAssets(nullptr);
  auto controller = ControllerReader(fileName, &noAssets).read(json);
  controller->setIdentity(std::filesystem::path(fileName).stem().string(), "");
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(Engine& engine, const std::string& path) {
  auto& cache = EngineServices::of<ControllerCache>(engine).byPath;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (path.empty() || std::filesystem::path(path).is_absolute() || path.find("..") != std::string::npos)
    throw AssetError("asset paths are relative to content/ and stay inside it: '" + path + "'");
  const std::string full = engine.contentDir() + "/" + path;
  if (!std::filesystem::is_regular_file(full)) throw AssetError("no animator controller at content/" + path);
  Json json;
  try {
    json = Json::parse(readFile(full));
  } catch (const Json::parse_error& e) {
    throw AssetError("content/" + path + ": not valid JSON: " + e.what());
  }
  BehaviourFieldContext assets(&engine);
  std::shared_ptr<AnimatorController> controller = ControllerReader("content/" + path, &assets).read(json);
  controller->setIdentity(std::filesystem::path(path).stem().string(), path);
  cache[path] = controller;
  return controller;
}

const FieldCodec& Codec<std::shared_ptr<const AnimatorController>, void>::get() {
  struct Impl : FieldCodec {
    std::string kind() const override { return std::string(AnimatorController::kKind); }
    void read(const Json& v, void* f, ReadContext&) const override {
      auto& field = *static_cast<std::shared_ptr<const AnimatorController>*>(f);
      if (v.is_null()) return field.reset();
      if (!v.is_string()) throwExpected("a content path", v);
      // Controllers are the engine's own asset kind, so they are read through the running engine.
      if (!Engine::hasCurrent()) throw FieldError("no engine to read animator controllers with");
      try {
        field = AnimatorController::load(Engine::current(), v.get<std::string>());
      } catch (const AssetError& e) {
        throw FieldError(e.what());
      }
    }
    Json write(const void* f, WriteContext&) const override {
      // A controller made in code has no path to be read back from: copies go without it.
      const auto& field = *static_cast<const std::shared_ptr<const AnimatorController>*>(f);
      return field && !field->path().empty() ? Json(field->path()) : Json(nullptr);
    }
  };
  static const Impl impl;
  return impl;
}

}  // namespace engine
