/*
 * Runs the engine by JSON commands, one object per line in and one out. A command is parsed,
 * matched by its "cmd" text to a handler, and answered with the handler's data plus "ok", or with
 * "ok" false and an error text. Handlers report a refusal by throwing, and the dispatcher turns
 * that into the answer. Input commands mostly queue events that take effect when frames run, while
 * field and operation commands act on the live objects at once. Log and audio queries remember how
 * far they have reported, so repeated queries return only what is new.
 */
#include "engine/Driver.h"

#include <cmath>
#include <cstdio>

#include "SceneBuilder.h"
#include "engine/FieldCodec.h"
#include "engine/ObjectPath.h"
#include "engine/SceneSaver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string text(const Json& c, const char* key) {
  if (!c.contains(key) || !c[key].is_string()) throw DriverError(std::string("needs \"") + key + "\" as a text");
  return c[key].get<std::string>();
}

// Folds a text into a running FNV-1a hash, so calls can be chained by passing the last result in.
// Bytes are taken as unsigned, because a negative char would be sign-extended and flip the upper
// bits as well.
std::uint64_t fnv(std::uint64_t h, std::string_view s) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// Sixteen digits with leading zeros and the closing null fill the 17 characters; 255 gives
// 00000000000000ff.
std::string hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Turns the JSON argument into the kind the operation declares. A value of another JSON type is
// refused rather than converted, though a whole number is accepted where a float is wanted. For an
// operation without a parameter the value is ignored.
OpArg argFromJson(const Json& v, ArgKind kind, Engine& engine) {
  LiveReader reader(engine);
  switch (kind) {
    case ArgKind::None: return {};
    case ArgKind::Bool:
      if (!v.is_boolean()) throw DriverError("the operation takes a bool");
      return v.get<bool>();
    case ArgKind::Int:
      if (!v.is_number_integer()) throw DriverError("the operation takes a whole number");
      return v.get<int>();
    case ArgKind::Float:
      if (!v.is_number()) throw DriverError("the operation takes a number");
      return v.get<float>();
    case ArgKind::String:
      if (!v.is_string()) throw DriverError("the operation takes a text");
      return v.get<std::string>();
    case ArgKind::Object: return Ref<GameObject>(reader.resolveObject(v));
  }
  return {};
}

}  // namespace

// Digests clock, objects, transforms and component fields into one number for comparing two runs.
// Objects are taken in engine order, so the same objects created in another order give another
// hash. Objects waiting for destruction are left out.
std::uint64_t hashSceneState(Engine& engine) {
  PathWriter writer(engine);
  std::uint64_t h = 1469598103934665603ULL;
  auto num = [&](double d) {
    char buf[32];
    // Six significant digits hide tiny rounding differences: 0.12345678 and 0.12345679 both become
    // 0.123457. The semicolon keeps neighbours apart, so 1 then 23 does not read like 12 then 3.
    std::snprintf(buf, sizeof buf, "%.6g;", d);
    h = fnv(h, buf);
  };
  num(engine.time());
  num(engine.timeScale());
  for (GameObject* o : engine.objects()) {
    if (o->isDestroyPending()) continue;
    h = fnv(h, o->path());
    h = fnv(h, o->activeSelf() ? "1" : "0");
    h = fnv(h, o->tag());
    const Transform& t = o->transform();
    for (float f : {t.localPosition().x, t.localPosition().y, t.localPosition().z, t.localRotation().x,
                    t.localRotation().y, t.localRotation().z, t.localRotation().w, t.localScale().x,
                    t.localScale().y, t.localScale().z})
      num(f);
    for (auto& c : o->components()) {
      h = fnv(h, c->type().name);
      h = fnv(h, c->enabled() ? "e" : "d");
      // Fields go in as JSON with object references written by the path writer, so no memory
      // address enters the hash.
      for (const FieldInfo* f : c->type().allFields()) h = fnv(h, dumpJson(f->codec->write(f->address(c.get()), writer)));
    }
  }
  return h;
}

// Bad JSON is answered like a failed command, so one broken line does not end the session.
std::string Driver::handleLine(const std::string& line) {
  Json command;
  try {
    command = Json::parse(line);
  } catch (const Json::exception& e) {  // syntax, and numbers too large for a double
    return dumpJson(Json{{"ok", false}, {"error", std::string("not valid JSON: ") + e.what()}});
  }
  return dumpJson(handle(command));
}

Json Driver::handle(const Json& c) {
  try {
    if (!c.is_object()) throw DriverError("a command is a JSON object with \"cmd\"");
    const std::string cmd = text(c, "cmd");
    Json answer;
    // Commands registered in commands_ are looked up first, so one of them replaces a built-in
    // command of the same name.
    if (auto own = commands_.find(cmd); own != commands_.end()) answer = own->second(c);
    else if (cmd == "load") answer = load(c);
    else if (cmd == "frames" || cmd == "seconds") answer = advance(c);
    else if (cmd == "key") answer = key(c);
    else if (cmd == "click" || cmd == "press" || cmd == "release") answer = pointer(c);
    else if (cmd == "type") answer = typeText(c);
    else if (cmd == "call") answer = call(c);
    else if (cmd == "get") answer = getField(c);
    else if (cmd == "set") answer = setField(c);
    else if (cmd == "objects") answer = listObjects(c);
    else if (cmd == "log") answer = readLog(c);
    else if (cmd == "audio") answer = audioPlays();
    else if (cmd == "save") answer = saveScene();
    else if (cmd == "hash") answer = {{"hash", hex(hashSceneState(engine_))}};
    else if (cmd == "time")
      answer = {{"time", engine_.time()}, {"frame", engine_.frameCount()}, {"timeScale", engine_.timeScale()}};
    else if (cmd == "mouse") {
      if (!c.contains("x") || !c.contains("y") || !c["x"].is_number() || !c["y"].is_number())
        throw DriverError("needs \"x\" and \"y\" numbers");
      const Vec2 at{c["x"].get<float>(), c["y"].get<float>()};
      const Vec2 delta{c.value("dx", 0.0f), c.value("dy", 0.0f)};
      // The move is queued, and Engine::tick samples the input at its start, so the program sees
      // it when a frame runs.
      engine_.input().queueMouseMove(at, delta);
      answer = Json::object();
    } else if (cmd == "axis") {
      const std::string axis = text(c, "axis");
      if (!c.contains("value") || !c["value"].is_number()) throw DriverError("needs \"value\" as a number");
      engine_.input().setAnalogAxis(axis, c["value"].get<float>());
      answer = Json::object();
    } else if (cmd == "internet") {
      if (!c.contains("reachable") || !c["reachable"].is_boolean()) throw DriverError("needs \"reachable\": true or false");
      engine_.application().setInternetReachability(c["reachable"].get<bool>()
                                                        ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : NetworkReachability::NotReachable);
      answer = Json::object();
    } else if (cmd == "quit") {
      quit_ = true;
      answer = Json::object();
    } else {
      throw DriverError("unknown command '" + cmd + "'");
    }
    // Added last, after the handler has succeeded, so handlers return only their own data.
    answer["ok"] = true;
    return answer;
  } catch (const std::exception& e) {
    return {{"ok", false}, {"error", e.what()}};
  }
}

Json Driver::load(const Json& c) {
  const std::string scene = text(c, "scene");
  // loadSceneNow returns just false on failure and writes the reason to the log. Remembering the
  // last sequence number lets the newest line written since then become the error text.
  const auto before = engine_.log().lastSeq();
  if (!engine_.loadSceneNow(scene)) {
    auto lines = engine_.log().since(before);
    throw DriverError(lines.empty() ? "scene refused" : lines.back().text);
  }
  return {{"scene", engine_.activeSceneName()}};
}

Json Driver::advance(const Json& c) {
  int frames = 0;
  if (c["cmd"] == "frames") {
    // The type is tested before the value is read, and the range is compared as long long before
    // narrowing to int, so a huge number is refused instead of wrapping.
    if (!c.contains("n") || !c["n"].is_number_integer() || c["n"].get<long long>() < 0 || c["n"].get<long long>() > 10'000'000)
      throw DriverError("needs \"n\": a whole number of frames from 0 to 10000000");
    frames = c["n"].get<int>();
  } else {
    // The negated comparison refuses NaN as well as negative numbers.
    if (!c.contains("s") || !c["s"].is_number() || !(c["s"].get<double>() >= 0) || c["s"].get<double>() > 100'000)
      throw DriverError("needs \"s\": seconds from 0 to 100000");
    // Seconds become whole frames at 60 per second: 0.5 gives 30, and 0.01 gives 0.6, rounded to
    // 1. The upper limit of 100000 gives 6000000, which fits an int.
    frames = static_cast<int>(std::llround(c["s"].get<double>() * 60.0));
  }
  // A quit request ends the run early, so the answer carries the frame and time really reached.
  for (int i = 0; i < frames && !engine_.application().quitRequested(); ++i) step();
  return {{"frame", engine_.frameCount()}, {"time", engine_.time()}};
}

// A step function set on the driver replaces the plain tick; without one a frame lasts 1/60 s of
// real time.
void Driver::step() {
  if (step_) step_();
  else engine_.tick(1.0 / 60.0);
}

Json Driver::key(const Json& c) {
  const std::string name = text(c, "key");
  const auto k = keyFromName(name);
  if (!k) throw DriverError("unknown key '" + name + "'");
  const std::string state = c.value("state", std::string("tap"));
  if (state == "down") engine_.input().queueKey(*k, true);
  else if (state == "up") engine_.input().queueKey(*k, false);
  else if (state == "tap") {
    engine_.input().queueKey(*k, true);
    // The frame between press and release lets the program see the key held down. A tap therefore
    // advances the game by one frame, and its release stays queued until the next one.
    step();
    engine_.input().queueKey(*k, false);
  } else {
    throw DriverError("\"state\" is down, up or tap");
  }
  return Json::object();
}

// A click, or a press held until release (hold-to-interact buttons), as a real pointer would.
Json Driver::pointer(const Json& c) {
  UiSystem& ui = UiSystem::of(engine_);
  const std::string cmd = c["cmd"].get<std::string>();
  // Release looks up no object and so needs no path. The UI answers with an empty text when it
  // accepts the action, otherwise with the reason for refusing.
  const std::string refused = cmd == "release" ? ui.release() : cmd == "click" ? ui.click(objectAt(c)) : ui.press(objectAt(c));
  if (!refused.empty()) throw DriverError(refused);
  return Json::object();
}

// Typed text into the input field that has the keyboard focus (a click on a field gives it).
Json Driver::typeText(const Json& c) {
  UiSystem& ui = UiSystem::of(engine_);
  if (!ui.focused()) throw DriverError("no input field has the keyboard focus (click one first)");
  ui.typeText(text(c, "text"));
  return Json::object();
}

GameObject& Driver::objectAt(const Json& c) {
  const std::string path = text(c, "path");
  GameObject* o = findByUniquePath(engine_, path);
  if (!o) throw DriverError("no object at path '" + path + "'");
  return *o;
}

// Uses objectAt for the object, so a bad path is reported before a missing component.
Component& Driver::componentAt(const Json& c) {
  GameObject& o = objectAt(c);
  const std::string type = text(c, "component");
  Component* comp = o.getComponent(type);
  if (!comp) throw DriverError("'" + uniquePath(engine_, o) + "' has no component " + type);
  return *comp;
}

Json Driver::call(const Json& c) {
  Component& comp = componentAt(c);
  const std::string name = text(c, "op");
  const OpInfo* op = comp.type().findOp(name);
  if (!op) throw DriverError(comp.type().name + " has no operation '" + name + "'");
  // A missing "arg" is read as null, which suits operations without a parameter and is refused by
  // those that need a bool, number or text.
  const OpArg arg = argFromJson(c.value("arg", Json(nullptr)), op->param, engine_);
  OpResult result;
  engine_.safeCall(comp, [&] { result = op->call(comp, arg); });
  return {{"result", resultToJson(result)}};
}

// A field named by "name", "record.field" or "array[2].field".
static const FieldInfo& fieldNamed(Component& comp, const std::string& head) {
  const FieldInfo* f = comp.type().findField(head);
  if (!f) throw DriverError(comp.type().name + " has no field '" + head + "'");
  return *f;
}

Json Driver::getField(const Json& c) {
  Component& comp = componentAt(c);
  // The head names the component's own field, and the rest leads to a part inside it.
  const auto [head, rest] = splitFieldPath(text(c, "field"));
  PathWriter writer(engine_);
  try {
    return {{"value", readFieldPart(fieldNamed(comp, head), &comp, rest, writer)}};
  } catch (const FieldError& e) {
    throw DriverError(e.what());
  }
}

Json Driver::setField(const Json& c) {
  Component& comp = componentAt(c);
  const std::string path = text(c, "field");
  if (!c.contains("value")) throw DriverError("needs \"value\"");
  const auto [head, rest] = splitFieldPath(path);
  const FieldInfo& field = fieldNamed(comp, head);
  LiveReader reader(engine_);
  PathWriter writer(engine_);
  try {
    writeFieldPart(field, &comp, rest, c["value"], reader, writer);
    // Reached only when the write did not throw, so a refused value leaves no mark. The edit is
    // noted for the whole field, even if one part of it changed.
    engine_.noteEdit(comp, field.name);
  } catch (const FieldError& e) {
    throw DriverError("field '" + path + "': " + e.what());
  }
  return Json::object();
}

Json Driver::saveScene() {
  const SaveReport saved = saveActiveScene(engine_);
  if (!saved.ok) throw DriverError(saved.error);
  // A save can succeed and still have problems to report, so both are returned.
  return {{"written", saved.written}, {"problems", saved.problems}};
}

Json Driver::listObjects(const Json& c) {
  Json list = Json::array();
  UniquePaths paths(engine_);
  for (GameObject* o : engine_.objects()) {
    if (o->isDestroyPending()) continue;
    Json comps = Json::array();
    for (auto& comp : o->components()) comps.push_back(comp->type().name);
    const Vec3 p = o->transform().position();
    list.push_back({{"path", paths.of(*o)},
                    {"id", o->instanceId()},
                    {"active", o->activeInHierarchy()},
                    {"tag", o->tag()},
                    {"position", {p.x, p.y, p.z}},
                    {"components", comps}});
  }
  return {{"objects", list}};
}

// Returns the plays since the last query. Time alone can't mark the place, because several plays
// may share one time, so the number already seen at the last time is kept too. After two plays at
// 1.0 the mark is time 1.0, count 2; if a third at 1.0 and one at 2.0 follow, the first two are
// skipped and the others returned. This needs the records to stay in time order.
Json Driver::audioPlays() {
  Json plays = Json::array();
  const auto& records = AudioSystem::of(engine_).records();
  int skipAtSeenTime = audioSeenCount_;
  for (const PlayRecord& r : records) {
    if (r.time < audioSeenTime_) continue;
    if (r.time == audioSeenTime_ && skipAtSeenTime > 0) {
      --skipAtSeenTime;
      continue;
    }
    plays.push_back({{"time", r.time}, {"source", r.source}, {"clip", r.clip}, {"volume", r.volume},
                     {"audible", r.audibleVolume}, {"oneShot", r.oneShot}, {"loop", r.loop}});
  }
  // With no records the mark goes back to time 0 and count 0.
  audioSeenTime_ = records.empty() ? 0 : records.back().time;
  audioSeenCount_ = static_cast<int>(std::count_if(records.begin(), records.end(), [&](const PlayRecord& r) { return r.time == audioSeenTime_; }));
  return {{"plays", plays}};
}

Json Driver::readLog(const Json&) {
  Json lines = Json::array();
  for (const LogLine& l : engine_.log().since(logSeen_)) {
    lines.push_back({{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    // The mark moves with each line handed out, so the next query starts after the last one
    // returned.
    logSeen_ = l.seq;
  }
  return {{"lines", lines}};
}

}  // namespace engine
