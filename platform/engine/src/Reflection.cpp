/*
 * Describes component types at run time and moves their fields between memory and JSON. The
 * registry finds a type by name, the type's base chain yields fields and operations, and each
 * field points to a codec that works on an untyped address. Codecs for arrays and records hand
 * their parts to inner codecs, while the read and write contexts translate references to objects,
 * templates and assets. Bad input raises FieldError, and the enclosing levels prepend the place
 * where it occurred. Access to part of a field goes through the JSON form of the whole field.
 */
#include "engine/Reflection.h"

#include <climits>
#include <cstdio>
#include <cxxabi.h>

#include "SceneFile.h"
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/ObjectPath.h"

namespace engine {

// ---- registry -----------------------------------------------------------------------------

TypeRegistry& TypeRegistry::instance() {
  // Built on first use, so a type that registers itself during static initialisation finds the
  // registry ready whatever the order of the source files.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  if (it != types_.end()) return it->second;
  // The root type is answered here even if nobody has added it to the map.
  if (name == "Component") return &Component::staticType();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : types_) out.push_back(info);
  return out;
}

void TypeRegistry::add(const TypeInfo& type) {
  // Only the address is stored, so a TypeInfo has to outlive its registration. Adding the same
  // description again does nothing; a second description under the same name is a programming
  // error and throws.
  auto [it, added] = types_.emplace(type.name, &type);
  if (!added && it->second != &type) throw std::logic_error("two component types are called " + type.name);
}

// Types are compared by address, which requires a single TypeInfo per type. A type counts as its
// own kind.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Searches from the most derived type towards the base, so a derived field hides a base field of
// the same name. findOp and findOpByMember use the same order.
const FieldInfo* TypeInfo::findField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (const FieldInfo* f = t->fields.find(field)) return f;
  return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.name == op) return &o;
  return nullptr;
}

const OpInfo* TypeInfo::findOpByMember(std::string_view member) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.member == member) return &o;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out;
  // Base fields come first, the reverse of the lookup order, and a hidden base field is still
  // listed.
  if (base) out = base->allFields();
  for (const FieldInfo& f : fields.fields) out.push_back(&f);
  return out;
}

const FieldInfo* RecordInfo::find(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const FieldInfo* RecordInfo::findByMember(std::string_view member) const {
  for (const FieldInfo& f : fields)
    if (f.member == member) return &f;
  return nullptr;
}

std::string_view argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  // Reached only by a value that matches no enumerator.
  return "?";
}

// ---- helpers ------------------------------------------------------------------------------

std::string jsonTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

// Must not return: readRotation and EnumCodec::read end with this call and have no value or result
// to give after it.
void throwExpected(std::string_view expected, const Json& got) {
  throw FieldError("expected " + std::string(expected) + ", got " + jsonTypeName(got));
}

Json PathWriter::objectRef(const GameObject* o) { return o ? Json(uniquePath(engine_, *o)) : Json(nullptr); }

namespace {

// The codec of one plain type from a reading and a writing function.
template <class T, class ReadFn, class WriteFn>
class SimpleCodec : public FieldCodec {
 public:
  SimpleCodec(std::string kind, ReadFn r, WriteFn w) : kind_(std::move(kind)), read_(r), write_(w) {}
  std::string kind() const override { return kind_; }
  // The cast is unchecked, so f must be the address of a real T. That depends on the field's
  // description pairing the address with the codec of its own type.
  void read(const Json& v, void* f, ReadContext& ctx) const override { read_(v, *static_cast<T*>(f), ctx); }
  Json write(const void* f, WriteContext& ctx) const override { return write_(*static_cast<const T*>(f), ctx); }

 private:
  std::string kind_;
  ReadFn read_;
  WriteFn write_;
};

// Each instantiation holds one codec, built on the first call; the arguments of later calls are
// ignored. Every lambda has a type of its own, so two get functions never share a codec, even for
// the same kind text.
template <class T, class ReadFn, class WriteFn>
const FieldCodec& makeCodec(const char* kind, ReadFn r, WriteFn w) {
  static const SimpleCodec<T, ReadFn, WriteFn> codec(kind, r, w);
  return codec;
}

// The codecs made per type (component references, enumerations, arrays, records) live as long as
// the program: the types' descriptions point at them.
template <class C, class... A>
const FieldCodec& keep(A&&... args) {
  // Holding the codecs by unique_ptr keeps their addresses fixed while the vector grows, which the
  // references already handed out depend on.
  static std::vector<std::unique_ptr<FieldCodec>> made;
  made.push_back(std::make_unique<C>(std::forward<A>(args)...));
  return *made.back();
}

// Whole numbers are accepted too, so a file may say 1 instead of 1.0.
float readNumber(const Json& v) {
  if (!v.is_number()) throwExpected("a number", v);
  return v.get<float>();
}

// The length must match exactly. `what` describes the expected shape in the message for a wrong
// length; a wrong element is reported by readNumber instead.
template <int N>
std::array<float, N> readFloats(const Json& v, const char* what) {
  if (!v.is_array() || v.size() != N) throwExpected(what, v);
  std::array<float, N> out{};
  for (int i = 0; i < N; ++i) out[static_cast<std::size_t>(i)] = readNumber(v[static_cast<std::size_t>(i)]);
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color parseHexColor(const std::string& s) {
  // The length test comes first, so s[0] exists when it is read. Both permitted lengths are odd,
  // which leaves a complete pair of digits at each step of the loop.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw FieldError("expected a colour #rrggbb or #rrggbbaa");
  // Alpha keeps its 1 when only six digits follow. "#ff8000" gives 255/255 = 1, 128/255 ≈ 0.502, 0
  // and alpha 1.
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, p = 0; i < s.size(); i += 2, ++p) {
    const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) throw FieldError("expected a colour #rrggbb or #rrggbbaa");
    parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

const FieldCodec& Codec<bool>::get() {
  return makeCodec<bool>(
      "bool",
      [](const Json& v, bool& out, ReadContext&) {
        if (!v.is_boolean()) throwExpected("a bool", v);
        out = v.get<bool>();
      },
      [](const bool& in, WriteContext&) { return Json(in); });
}

const FieldCodec& Codec<int>::get() {
  return makeCodec<int>(
      "int",
      [](const Json& v, int& out, ReadContext&) {
        if (!v.is_number_integer()) throwExpected("a whole number", v);
        // Read at 64 bits first, so that 3000000000 is refused by the range test rather than
        // narrowed into some other int.
        const auto wide = v.get<long long>();
        if (wide < INT_MIN || wide > INT_MAX) throw FieldError("whole number out of the 32-bit range");
        out = static_cast<int>(wide);
      },
      [](const int& in, WriteContext&) { return Json(in); });
}

const FieldCodec& Codec<float>::get() {
  return makeCodec<float>(
      "float", [](const Json& v, float& out, ReadContext&) { out = readNumber(v); },
      [](const float& in, WriteContext&) { return Json(in); });
}

const FieldCodec& Codec<double>::get() {
  return makeCodec<double>(
      "float",
      [](const Json& v, double& out, ReadContext&) {
        // Does not use readNumber, which would round the value to float precision.
        if (!v.is_number()) throwExpected("a number", v);
        out = v.get<double>();
      },
      [](const double& in, WriteContext&) { return Json(in); });
}

const FieldCodec& Codec<std::string>::get() {
  return makeCodec<std::string>(
      "string",
      [](const Json& v, std::string& out, ReadContext&) {
        if (!v.is_string()) throwExpected("a string", v);
        out = v.get<std::string>();
      },
      [](const std::string& in, WriteContext&) { return Json(in); });
}

const FieldCodec& Codec<Vec2>::get() {
  return makeCodec<Vec2>(
      "vector2",
      [](const Json& v, Vec2& out, ReadContext&) {
        auto f = readFloats<2>(v, "[x, y]");
        out = {f[0], f[1]};
      },
      [](const Vec2& in, WriteContext&) { return Json::array({in.x, in.y}); });
}

const FieldCodec& Codec<Vec3>::get() {
  return makeCodec<Vec3>(
      "vector3",
      [](const Json& v, Vec3& out, ReadContext&) {
        auto f = readFloats<3>(v, "[x, y, z]");
        out = {f[0], f[1], f[2]};
      },
      [](const Vec3& in, WriteContext&) { return Json::array({in.x, in.y, in.z}); });
}

// Rotations: three numbers are Euler angles in degrees, four are a quaternion (x, y, z, w).
Quat readRotation(const Json& v) {
  if (v.is_array() && v.size() == 3) {
    auto f = readFloats<3>(v, "[x, y, z]");
    return quatFromEuler({f[0], f[1], f[2]});
  }
  if (v.is_array() && v.size() == 4) {
    auto f = readFloats<4>(v, "[x, y, z, w]");
    // The JSON order is x, y, z, w, but the constructor takes w first.
    const Quat q(f[3], f[0], f[1], f[2]);
    // A zero quaternion has no direction to normalise. Other lengths are accepted and scaled to 1,
    // so hand-written values need not be exact.
    if (glm::length(q) < 1e-6f) throw FieldError("a rotation quaternion must not be zero");
    return glm::normalize(q);
  }
  throwExpected("Euler angles [x, y, z] or a quaternion [x, y, z, w]", v);
}

// Always written as four numbers: Euler angles are an input convenience, and writing them would
// bring in the special case near ±90 degrees of pitch.
const FieldCodec& Codec<Quat>::get() {
  return makeCodec<Quat>(
      "rotation", [](const Json& v, Quat& out, ReadContext&) { out = readRotation(v); },
      [](const Quat& q, WriteContext&) { return Json::array({q.x, q.y, q.z, q.w}); });
}

const FieldCodec& Codec<Color>::get() {
  return makeCodec<Color>(
      "colour",
      [](const Json& v, Color& out, ReadContext&) {
        if (v.is_string()) {
          out = parseHexColor(v.get<std::string>());
          return;
        }
        // Array components are taken as they are, without clamping, so values above 1 are kept.
        // Alpha defaults to 1 as in the text form, and writing uses the four-number array
        // whichever form was read.
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) throwExpected("a colour [r, g, b(, a)] or \"#rrggbb\"", v);
        out = {readNumber(v[0]), readNumber(v[1]), readNumber(v[2]), v.size() == 4 ? readNumber(v[3]) : 1.0f};
      },
      [](const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); });
}

const FieldCodec& Codec<Ref<GameObject>>::get() {
  return makeCodec<Ref<GameObject>>(
      "reference to an object",
      [](const Json& v, Ref<GameObject>& out, ReadContext& ctx) { out.reset(ctx.resolveObject(v)); },
      [](const Ref<GameObject>& in, WriteContext& ctx) { return ctx.objectRef(in.get()); });
}

const FieldCodec& Codec<Ref<Transform>>::get() {
  return makeCodec<Ref<Transform>>(
      "reference to a transform",
      [](const Json& v, Ref<Transform>& out, ReadContext& ctx) {
        // A transform is stored as a reference to its object, so reading fetches the transform
        // from the object found and writing goes back through gameObject().
        GameObject* o = ctx.resolveObject(v);
        out.reset(o ? &o->transform() : nullptr);
      },
      [](const Ref<Transform>& in, WriteContext& ctx) { return ctx.objectRef(in ? &in->gameObject() : nullptr); });
}

const FieldCodec& Codec<std::shared_ptr<const Template>>::get() {
  return makeCodec<std::shared_ptr<const Template>>(
      "template",
      [](const Json& v, std::shared_ptr<const Template>& out, ReadContext& ctx) {
        if (v.is_null()) return out.reset();
        if (!v.is_string()) throwExpected("a template name", v);
        out = ctx.resolveTemplate(v.get<std::string>());
      },
      [](const std::shared_ptr<const Template>& in, WriteContext&) {
        if (!in) return Json(nullptr);
        // libraryName takes precedence; the template's own name is used only when that is empty.
        return Json(in->libraryName.empty() ? in->name() : in->libraryName);
      });
}

// ---- event lists --------------------------------------------------------------------------

namespace {

// The operation's declared parameter decides the type, not the JSON: 1 for a Float parameter is
// stored as a float. An omitted argument arrives as null, which suits None, goes to the resolver
// for Object and is refused for the other kinds.
OpArg readArgument(const Json& v, ArgKind kind, ReadContext& ctx) {
  switch (kind) {
    case ArgKind::None:
      if (!v.is_null()) throw FieldError("the operation takes no argument");
      return {};
    case ArgKind::Bool:
      if (!v.is_boolean()) throwExpected("a bool argument", v);
      return v.get<bool>();
    case ArgKind::Int:
      if (!v.is_number_integer()) throwExpected("a whole-number argument", v);
      return v.get<int>();
    case ArgKind::Float:
      if (!v.is_number()) throwExpected("a number argument", v);
      return v.get<float>();
    case ArgKind::String:
      if (!v.is_string()) throwExpected("a string argument", v);
      return v.get<std::string>();
    case ArgKind::Object: return Ref<GameObject>(ctx.resolveObject(v));
  }
  return {};
}

// The counterpart of readArgument: an empty argument becomes null, and an object needs the context
// to turn it into a reference.
Json writeArgument(const OpArg& a, WriteContext& ctx) {
  return std::visit(
      [&](const auto& value) -> Json {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, Ref<GameObject>>) return ctx.objectRef(value.get());
        else return Json(value);
      },
      a);
}

}  // namespace

const FieldCodec& Codec<EventList>::get() {
  return makeCodec<EventList>(
      "event list",
      [](const Json& v, EventList& out, ReadContext& ctx) {
        if (!v.is_array()) throwExpected("an array of calls", v);
        // Calls are collected in a local list and moved out only at the end, so an error in any
        // call leaves the field's previous list intact.
        EventList list;
        for (std::size_t i = 0; i < v.size(); ++i) {
          const Json& c = v[i];
          const std::string where = "call " + std::to_string(i) + ": ";
          if (!c.is_object()) throw FieldError(where + "expected an object, got " + jsonTypeName(c));
          // Unknown keys are refused so that a misspelt "argument" is reported instead of passing
          // as an omitted one.
          for (auto& [key, value] : c.items())
            if (key != "target" && key != "component" && key != "operation" && key != "argument")
              throw FieldError(where + "unknown key '" + key + "'");
          // contains has to come before the [] access, because a const Json must not be indexed
          // with a key it lacks.
          if (!c.contains("component") || !c["component"].is_string() || !c.contains("operation") ||
              !c["operation"].is_string())
            throw FieldError(where + "needs \"component\" and \"operation\" texts");
          EventCall call;
          call.component = c["component"].get<std::string>();
          call.operation = c["operation"].get<std::string>();
          // The names are checked while reading, so a wrong one is reported with its call number
          // instead of surfacing when the event is raised. findOp also accepts operations
          // inherited from a base type.
          const TypeInfo* type = TypeRegistry::instance().find(call.component);
          if (!type) throw FieldError(where + "unknown component type '" + call.component + "'");
          const OpInfo* op = type->findOp(call.operation);
          if (!op) throw FieldError(where + call.component + " has no operation '" + call.operation + "'");
          try {
            // A missing target is handled exactly like an explicit null.
            call.target.reset(ctx.resolveObject(c.value("target", Json(nullptr))));
            call.argument = readArgument(c.value("argument", Json(nullptr)), op->param, ctx);
          } catch (const FieldError& e) {
            // Puts the position in front, giving for example "call 2: expected a bool argument,
            // got a string".
            throw FieldError(where + e.what());
          }
          list.add(std::move(call));
        }
        out = std::move(list);
      },
      [](const EventList& in, WriteContext& ctx) {
        Json out = Json::array();
        for (const EventCall& c : in.calls())
          out.push_back({{"target", ctx.objectRef(c.target.get())},
                         {"component", c.component},
                         {"operation", c.operation},
                         {"argument", writeArgument(c.argument, ctx)}});
        return out;
      });
}

// ---- codecs made per type ------------------------------------------------------------------

namespace {

class RecordCodec : public FieldCodec {
 public:
  explicit RecordCodec(RecordInfo info) : info_(std::move(info)) {}
  std::string kind() const override { return "record " + info_.name; }
  const RecordInfo* record() const override { return &info_; }

  // Updates the record in place: fields absent from the JSON keep their values. Keys are applied
  // one after another, so when one fails, those before it have already been written.
  void read(const Json& v, void* f, ReadContext& ctx) const override {
    if (!v.is_object()) throwExpected("an object of fields", v);
    for (auto& [key, value] : v.items()) {
      const FieldInfo* field = info_.find(key);
      if (!field) throw FieldError("unknown field '" + key + "'");
      // The limit applies only to contexts that read files; another context may set runtime fields
      // as well.
      if (ctx.readsFile() && !field->authored())
        throw FieldError("field '" + key + "' is runtime state, which scene files do not set");
      try {
        field->codec->read(value, field->address(f), ctx);
      } catch (const FieldError& e) {
        throw FieldError("field '" + key + "': " + e.what());
      }
    }
  }

  // Writes every field, including runtime state that a file reader would refuse. The const_cast
  // only satisfies address(), since the codec's write takes the result as const again.
  Json write(const void* f, WriteContext& ctx) const override {
    Json out = Json::object();
    for (const FieldInfo& field : info_.fields)
      out[field.name] = field.codec->write(field.address(const_cast<void*>(f)), ctx);
    return out;
  }

 private:
  RecordInfo info_;
};

// The JSON refers to the object that carries the component, not to the component itself. Reading
// looks it up again by the declared type, so the data does not record which of several matching
// components was meant.
class ComponentRefCodec : public FieldCodec {
 public:
  explicit ComponentRefCodec(const detail::ComponentRefAccess& a) : a_(a) {}
  std::string kind() const override { return "reference to " + a_.type().name; }
  void read(const Json& v, void* f, ReadContext& ctx) const override {
    GameObject* object = ctx.resolveObject(v);
    // No object clears the reference; an object without the component is an error.
    if (!object) return a_.set(f, nullptr);
    Component* found = object->getComponent(a_.type());
    if (!found) throw FieldError("the referenced object carries no " + a_.type().name);
    a_.set(f, found);
  }
  Json write(const void* f, WriteContext& ctx) const override {
    Component* c = a_.get(f);
    return ctx.objectRef(c ? &c->gameObject() : nullptr);
  }

 private:
  detail::ComponentRefAccess a_;
};

class AssetCodec : public FieldCodec {
 public:
  explicit AssetCodec(const detail::AssetAccess& a) : a_(a) {}
  std::string kind() const override { return std::string(a_.kind); }
  void read(const Json& v, void* f, ReadContext& ctx) const override {
    if (v.is_null()) return a_.set(f, nullptr);
    if (!v.is_string()) throwExpected("a content path", v);
    // The field's kind goes to the resolver with the path, so the lookup knows what sort of asset
    // this field expects.
    a_.set(f, ctx.resolveAsset(a_.kind, v.get<std::string>()));
  }
  Json write(const void* f, WriteContext&) const override {
    const Asset* a = a_.get(f);
    return a ? Json(a->path()) : Json(nullptr);
  }

 private:
  detail::AssetAccess a_;
};

// Reads either a listed name or the integer of a listed value; a number outside the list is
// refused like an unknown name.
class EnumCodec : public FieldCodec {
 public:
  explicit EnumCodec(detail::EnumAccess a) : a_(std::move(a)) {}
  std::string kind() const override {
    std::string k = "one of";
    for (auto& [value, name] : a_.names) k += " " + name;
    return k;
  }
  void read(const Json& v, void* f, ReadContext&) const override {
    for (auto& [value, name] : a_.names)
      if ((v.is_string() && v.get<std::string>() == name) || (v.is_number_integer() && v.get<long long>() == value))
        return a_.set(f, value);
    // kind() spells out all the names, so the message itself tells the user what would be
    // accepted.
    throwExpected(kind(), v);
  }
  Json write(const void* f, WriteContext&) const override {
    const long long value = a_.get(f);
    // The first name listed for a value wins, and a value with no name is written as its number.
    for (auto& [candidate, name] : a_.names)
      if (candidate == value) return name;
    return value;
  }

 private:
  detail::EnumAccess a_;
};

class ArrayCodec : public FieldCodec {
 public:
  ArrayCodec(const FieldCodec& element, const detail::ArrayAccess& a) : element_(element), a_(a) {}
  std::string kind() const override { return "array of " + element_.kind(); }
  const FieldCodec* element() const override { return &element_; }
  void read(const Json& v, void* f, ReadContext& ctx) const override {
    if (!v.is_array()) throwExpected(kind(), v);
    // Elements are read into a separate array that replaces the old one only after all have
    // succeeded, so a bad element leaves the field unchanged. Record elements therefore start from
    // fresh ones, and fields left out do not inherit what the old array held.
    std::shared_ptr<void> fresh = a_.fresh(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      try {
        element_.read(v[i], a_.freshAt(fresh.get(), i), ctx);
      } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    a_.replace(f, fresh.get());
  }
  Json write(const void* f, WriteContext& ctx) const override {
    Json out = Json::array();
    for (std::size_t i = 0, n = a_.size(f); i < n; ++i) out.push_back(element_.write(a_.at(f, i), ctx));
    return out;
  }

 private:
  // Held by reference, so the element codec must live at least as long as this one. Codecs from
  // makeCodec and keep do.
  const FieldCodec& element_;
  detail::ArrayAccess a_;
};

class SharedRecordCodec : public FieldCodec {
 public:
  SharedRecordCodec(const FieldCodec& record, const detail::SharedRecordAccess& a) : record_(record), a_(a) {}
  std::string kind() const override { return record_.kind() + " or null"; }
  // Passes on the inner record's description, so callers can look up its fields as they would for
  // a plain record.
  const RecordInfo* record() const override { return record_.record(); }
  void read(const Json& v, void* f, ReadContext& ctx) const override {
    if (v.is_null()) return a_.reset(f);
    // An existing record is updated in place and keeps the fields the JSON omits. A new one is
    // made only when the field holds none.
    void* target = a_.get(f);
    record_.read(v, target ? target : a_.make(f), ctx);
  }
  Json write(const void* f, WriteContext& ctx) const override {
    const void* target = a_.get(f);
    return target ? record_.write(target, ctx) : Json(nullptr);
  }

 private:
  const FieldCodec& record_;
  detail::SharedRecordAccess a_;
};

}  // namespace

namespace detail {

// As with the other make functions here, each call adds a codec that is never released, so the
// caller should keep the reference and not ask again for every use.
const FieldCodec& makeRecordCodec(RecordInfo info) { return keep<RecordCodec>(std::move(info)); }
const FieldCodec& makeComponentRefCodec(const ComponentRefAccess& access) { return keep<ComponentRefCodec>(access); }
const FieldCodec& makeAssetCodec(const AssetAccess& access) { return keep<AssetCodec>(access); }
const FieldCodec& makeEnumCodec(EnumAccess access) { return keep<EnumCodec>(std::move(access)); }
const FieldCodec& makeArrayCodec(const FieldCodec& element, const ArrayAccess& access) {
  return keep<ArrayCodec>(element, access);
}
const FieldCodec& makeSharedRecordCodec(const FieldCodec& record, const SharedRecordAccess& access) {
  return keep<SharedRecordCodec>(record, access);
}

std::string recordName(const std::type_info& type) {
  int status = 0;
  // The readable name comes in a malloc'ed buffer, hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? readable.get() : type.name();
}

}  // namespace detail

// ---- parts of fields, and results -----------------------------------------------------------

std::pair<std::string, std::string> splitFieldPath(std::string_view path) {
  // "items[2].name" splits into "items" and "[2].name". The separator stays with the rest, where
  // pointerOf expects it; a path without one gives an empty rest.
  const auto end = path.find_first_of(".[");
  if (end == std::string_view::npos) return {std::string(path), ""};
  return {std::string(path.substr(0, end)), std::string(path.substr(end))};
}

namespace {

// ".b[2].c" as the JSON pointer "/b/2/c".
Json::json_pointer pointerOf(std::string_view rest) {
  std::string pointer;
  std::string part;
  // Skipping empty parts avoids an empty step where separators open the text or follow each other.
  // An empty rest gives the empty pointer, which stands for the whole value.
  auto flush = [&] {
    if (!part.empty()) pointer += "/" + part;
    part.clear();
  };
  for (char ch : rest) {
    if (ch == '.' || ch == '[') flush();
    else if (ch != ']') part += ch;
  }
  flush();
  return Json::json_pointer(pointer);
}

}  // namespace

Json readFieldPart(const FieldInfo& field, const void* owner, std::string_view rest, WriteContext& writer) {
  const Json value = field.codec->write(field.address(const_cast<void*>(owner)), writer);
  const Json::json_pointer part = pointerOf(rest);
  // Checked first so that a wrong path raises FieldError with the full path instead of the JSON
  // library's own exception.
  if (!value.contains(part)) throw FieldError("no '" + field.name + std::string(rest) + "' in the field's value");
  return value.at(part);
}

// Changes one part by writing the field to JSON, replacing the part and reading everything back.
// Setting "[1]" of [1, 2, 3] to 5 reads [1, 5, 3]. The reader must accept all that the codec
// writes, so a file-reading context does not suit records with runtime fields.
void writeFieldPart(const FieldInfo& field, void* owner, std::string_view rest, const Json& value,
                    ReadContext& reader, WriteContext& writer) {
  Json whole = field.codec->write(field.address(owner), writer);
  const Json::json_pointer part = pointerOf(rest);
  // Only existing parts can be set. Without this test the assignment below could add a new key or
  // lengthen an array.
  if (!whole.contains(part)) throw FieldError("no '" + field.name + std::string(rest) + "' in the field's value");
  whole[part] = value;
  // Going through the codec applies the same type and range checks as for a complete value.
  field.codec->read(whole, field.address(owner), reader);
}

Json resultToJson(const OpResult& result) {
  return std::visit(
      [](const auto& value) -> Json {
        using V = std::decay_t<decltype(value)>;
        // An object result is reported only as true or null, because no write context is available
        // here to form its path.
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, Ref<GameObject>>) return value ? Json(true) : Json(nullptr);
        else return Json(value);
      },
      result);
}

// ---- operation arguments ------------------------------------------------------------------

namespace detail {

bool argAsBool(const OpArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  // Numbers follow the C rule: 0 is false and anything else, such as -1, is true. Floats are not
  // accepted.
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  throw FieldError("expected a bool argument");
}

int argAsInt(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  throw FieldError("expected a whole-number argument");
}

// Accepts whole numbers but no bool, unlike argAsInt.
float argAsFloat(const OpArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  throw FieldError("expected a number argument");
}

std::string argAsString(const OpArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  throw FieldError("expected a string argument");
}

GameObject* argAsObject(const OpArg& a) {
  if (auto* o = std::get_if<Ref<GameObject>>(&a)) return o->get();
  // An empty argument counts as "no object", so callers must be ready for null.
  if (std::holds_alternative<std::monostate>(a)) return nullptr;
  throw FieldError("expected an object argument");
}

}  // namespace detail

}  // namespace engine
