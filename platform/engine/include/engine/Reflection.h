#pragma once
// One registry of every component type: its fields and its public operations. The scene loader,
// event lists and buttons, delayed calls by name and the automation driver all read it; there is
// no second table of names.
//
// This header is what a component needs to describe itself; it carries no JSON. How a field's
// value is read from and written to JSON is in engine/FieldCodec.h, for the loader, the driver
// and the tools.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Template;
class EventList;
class Engine;
class FieldCodec;
class CheckContext;  // engine/ContentCheck.h

// A field value that does not fit its field: the message says what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field is for. Authored fields are set in scene files and templates; runtime fields are
// state the code keeps, which the driver and the inspector read and no scene file may set; a field
// of both is set in the scene and changed as the game runs (a health that starts at 100, say).
enum class FieldUse : std::uint8_t { Authored = 1, Runtime = 2, Both = 3 };

struct FieldInfo {
  std::string name;
  const FieldCodec* codec;
  std::function<void*(void*)> address;  // from the owning object to the field
  FieldUse use = FieldUse::Authored;
  std::string member;  // which data member it is (see memberKey), for checks declared by member
  bool authored() const { return (static_cast<int>(use) & static_cast<int>(FieldUse::Authored)) != 0; }
  bool runtime() const { return (static_cast<int>(use) & static_cast<int>(FieldUse::Runtime)) != 0; }
};

// Fields of a component type or of a nested value record, in declaration order.
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* find(std::string_view field) const;
  const FieldInfo* findByMember(std::string_view member) const;
};

// Argument of an operation called from an event list, a button, the driver or a delayed call, and
// the value an operation gives back (none, a bool, a number, a text or an object).
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
using OpResult = OpArg;
enum class ArgKind { None, Bool, Int, Float, String, Object };
std::string_view argKindName(ArgKind kind);

struct OpInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::function<OpResult(Component&, const OpArg&)> call;  // throws FieldError on a wrong argument
  std::string member;  // which member function it is (see memberKey), for delayed calls by member
  // What `--check-content` asks of the argument an event list or button passes (a scene name
  // that exists, say); none: any argument of the right kind.
  std::function<void(const OpArg&, CheckContext&)> argumentCheck;
};

// A check of meaning that `--check-content` runs on each component of a type in the content
// (engine/ContentCheck.h): of one field, or of the whole component when `field` is empty.
struct ContentCheck {
  std::string field;
  std::function<void(const Component&, CheckContext&)> run;
};

// Names a member function for comparison: its type and its bits.
template <class M>
std::string memberKey(M member) {
  std::string key = typeid(M).name();
  key.append(reinterpret_cast<const char*>(&member), sizeof member);
  return key;
}

struct CallbackFlags {
  bool update = false, fixedUpdate = false, lateUpdate = false, start = false;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
  RecordInfo fields;
  std::vector<OpInfo> ops;
  std::vector<ContentCheck> checks;
  CallbackFlags callbacks;

  bool isA(const TypeInfo& other) const;
  const FieldInfo* findField(std::string_view field) const;  // own fields, then the base's
  const OpInfo* findOp(std::string_view op) const;
  const OpInfo* findOpByMember(std::string_view member) const;
  std::vector<const FieldInfo*> allFields() const;  // base fields first
};

// The component types that scene files, event lists, buttons and the driver may name. Each library
// (and each folder of the game) lists its types in one `registerXTypes(TypeRegistry&)` function,
// which the program calls before it creates an engine; nothing registers itself at start-up.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;
  // Makes a type known by its name. Adding a type again does nothing; another type under a name
  // already taken is a programming error (std::logic_error).
  template <class T>
  void add() {
    add(T::staticType());
  }
  void add(const TypeInfo& type);

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

template <class T>
const TypeInfo& typeOf() {
  return T::staticType();
}

// ---- Codecs: how each type of field is read and written (engine/FieldCodec.h) ----------------

template <class T, class = void>
struct Codec;  // Codec<T>::get() returns the FieldCodec of T

template <class T>
const FieldCodec& codecOf() {
  return Codec<T>::get();
}

// Enumerations are written by name. Declare names with TORVANE_ENUM(Type, {Type::A, "A"}, ...).
template <class E>
struct EnumNames;

#define TORVANE_ENUM(Type, ...)                                                 \
  template <>                                                                   \
  struct engine::EnumNames<Type> {                                              \
    static const std::vector<std::pair<Type, std::string>>& names() {           \
      static const std::vector<std::pair<Type, std::string>> list{__VA_ARGS__}; \
      return list;                                                              \
    }                                                                           \
  };

#define TORVANE_DECLARE_CODEC(T)    \
  template <>                       \
  struct Codec<T> {                 \
    static const FieldCodec& get(); \
  };
TORVANE_DECLARE_CODEC(bool)
TORVANE_DECLARE_CODEC(int)
TORVANE_DECLARE_CODEC(float)
TORVANE_DECLARE_CODEC(double)
TORVANE_DECLARE_CODEC(std::string)
TORVANE_DECLARE_CODEC(Vec2)
TORVANE_DECLARE_CODEC(Vec3)
TORVANE_DECLARE_CODEC(Quat)
TORVANE_DECLARE_CODEC(Color)
TORVANE_DECLARE_CODEC(Ref<GameObject>)
TORVANE_DECLARE_CODEC(Ref<Transform>)
TORVANE_DECLARE_CODEC(std::shared_ptr<const Template>)
TORVANE_DECLARE_CODEC(EventList)
#undef TORVANE_DECLARE_CODEC

template <class T>
class RecordBuilder;

// Nested value records: plain structs with `static void reflect(RecordBuilder<T>&)`.
template <class T>
concept Reflectable = requires(RecordBuilder<T>& b) { T::reflect(b); };

// The codecs of the kinds of field that come in many types are made once per type from a few plain
// functions; the JSON work is the engine's (Reflection.cpp).
namespace detail {
struct ComponentRefAccess {
  const TypeInfo& (*type)();
  Component* (*get)(const void* field);
  void (*set)(void* field, Component* component);
};
const FieldCodec& makeComponentRefCodec(const ComponentRefAccess& access);

struct AssetAccess {
  std::string_view kind;
  const Asset* (*get)(const void* field);
  void (*set)(void* field, std::shared_ptr<const Asset> asset);
};
const FieldCodec& makeAssetCodec(const AssetAccess& access);

struct EnumAccess {
  std::vector<std::pair<long long, std::string>> names;
  long long (*get)(const void* field);
  void (*set)(void* field, long long value);
};
const FieldCodec& makeEnumCodec(EnumAccess access);

// A vector of elements of one codec: read into a fresh vector, which then replaces the field.
struct ArrayAccess {
  std::size_t (*size)(const void* field);
  const void* (*at)(const void* field, std::size_t index);
  std::shared_ptr<void> (*fresh)(std::size_t size);  // a new vector of that many elements
  void* (*freshAt)(void* fresh, std::size_t index);
  void (*replace)(void* field, void* fresh);
};
const FieldCodec& makeArrayCodec(const FieldCodec& element, const ArrayAccess& access);

const FieldCodec& makeRecordCodec(RecordInfo info);

// A shared value record that may be empty: null, or the record's fields. Read into the record it
// points to, or into a new one when it points to none.
struct SharedRecordAccess {
  void* (*get)(const void* field);  // the record, or none
  void* (*make)(void* field);       // points the field at a new record and gives it
  void (*reset)(void* field);       // points the field at none
};
const FieldCodec& makeSharedRecordCodec(const FieldCodec& record, const SharedRecordAccess& access);

std::string recordName(const std::type_info& type);
}  // namespace detail

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const FieldCodec& get() {
    static const FieldCodec& codec = detail::makeComponentRefCodec(
        {&typeOf<C>, [](const void* f) -> Component* { return static_cast<const Ref<C>*>(f)->get(); },
         [](void* f, Component* c) { static_cast<Ref<C>*>(f)->reset(static_cast<C*>(c)); }});
    return codec;
  }
};

template <class A>
struct Codec<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static const FieldCodec& get() {
    static const FieldCodec& codec = detail::makeAssetCodec(
        {A::kKind, [](const void* f) -> const Asset* { return static_cast<const std::shared_ptr<const A>*>(f)->get(); },
         [](void* f, std::shared_ptr<const Asset> a) {
           *static_cast<std::shared_ptr<const A>*>(f) = std::static_pointer_cast<const A>(std::move(a));
         }});
    return codec;
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const FieldCodec& get() {
    static const FieldCodec& codec = []() -> const FieldCodec& {
      detail::EnumAccess access;
      for (auto& [value, name] : EnumNames<E>::names()) access.names.emplace_back(static_cast<long long>(value), name);
      access.get = [](const void* f) { return static_cast<long long>(*static_cast<const E*>(f)); };
      access.set = [](void* f, long long v) { *static_cast<E*>(f) = static_cast<E>(v); };
      return detail::makeEnumCodec(std::move(access));
    }();
    return codec;
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static const FieldCodec& get() {
    using V = std::vector<T>;
    static const FieldCodec& codec = detail::makeArrayCodec(
        codecOf<T>(), {[](const void* f) { return static_cast<const V*>(f)->size(); },
                       [](const void* f, std::size_t i) -> const void* { return &(*static_cast<const V*>(f))[i]; },
                       [](std::size_t n) -> std::shared_ptr<void> { return std::make_shared<V>(n); },
                       [](void* v, std::size_t i) -> void* { return &(*static_cast<V*>(v))[i]; },
                       [](void* f, void* v) { *static_cast<V*>(f) = std::move(*static_cast<V*>(v)); }});
    return codec;
  }
};

template <class T>
  requires(Reflectable<T> && !std::is_base_of_v<Component, T>)
struct Codec<T> {
  static const FieldCodec& get();
};

template <class T>
  requires Reflectable<T>
struct Codec<std::shared_ptr<T>> {
  static const FieldCodec& get() {
    using P = std::shared_ptr<T>;
    static const FieldCodec& codec = detail::makeSharedRecordCodec(
        codecOf<T>(), {[](const void* f) -> void* { return static_cast<const P*>(f)->get(); },
                       [](void* f) -> void* {
                         auto& field = *static_cast<P*>(f);
                         field = std::make_shared<T>();
                         return field.get();
                       },
                       [](void* f) { static_cast<P*>(f)->reset(); }});
    return codec;
  }
};

// ---- Builders used by each type's reflect() -----------------------------------------------

template <class Owner>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  // A field of the scene files (or, with FieldUse::Both, one the game also changes as it runs).
  template <class F>
  RecordBuilder& field(std::string name, F Owner::*member, FieldUse use = FieldUse::Authored) {
    info_.fields.push_back({std::move(name), &codecOf<F>(),
                            [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); }, use,
                            memberKey(member)});
    return *this;
  }
  // Runtime state: read by the driver and the inspector, never set by a scene file.
  template <class F>
  RecordBuilder& state(std::string name, F Owner::*member) {
    return field(std::move(name), member, FieldUse::Runtime);
  }

 private:
  RecordInfo& info_;
};

template <class T>
  requires(Reflectable<T> && !std::is_base_of_v<Component, T>)
const FieldCodec& Codec<T>::get() {
  static const FieldCodec& codec = []() -> const FieldCodec& {
    RecordInfo info;
    info.name = detail::recordName(typeid(T));
    RecordBuilder<T> b(info);
    T::reflect(b);
    return detail::makeRecordCodec(std::move(info));
  }();
  return codec;
}

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
  static constexpr ArgKind kind = ArgKind::None;
};
#define TORVANE_ARG(T, K)                       \
  template <>                                   \
  struct ArgTraits<T> {                         \
    static constexpr ArgKind kind = ArgKind::K; \
  };
TORVANE_ARG(bool, Bool)
TORVANE_ARG(int, Int)
TORVANE_ARG(float, Float)
TORVANE_ARG(std::string, String)
TORVANE_ARG(GameObject*, Object)
#undef TORVANE_ARG

bool argAsBool(const OpArg& a);
int argAsInt(const OpArg& a);
float argAsFloat(const OpArg& a);
std::string argAsString(const OpArg& a);
GameObject* argAsObject(const OpArg& a);

template <class A>
A convertArg(const OpArg& a) {
  if constexpr (std::is_same_v<A, bool>) return argAsBool(a);
  else if constexpr (std::is_same_v<A, int>) return argAsInt(a);
  else if constexpr (std::is_same_v<A, float>) return argAsFloat(a);
  else if constexpr (std::is_same_v<A, std::string>) return argAsString(a);
  else return argAsObject(a);
}

template <class R>
OpResult toResult(R&& r) {
  using V = std::decay_t<R>;
  if constexpr (std::is_same_v<V, GameObject*>) return Ref<GameObject>(r);
  else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                     std::is_same_v<V, std::string>)
    return OpResult(std::forward<R>(r));
  else static_assert(sizeof(V) == 0, "an operation gives back nothing, a bool, an int, a float, a text or an object");
}

// Calls `fn` on `c` as a T with the argument converted, and gives back what it returns.
template <class T, class R, class Fn>
OpResult callOp(Fn&& fn) {
  if constexpr (std::is_void_v<R>) {
    fn();
    return {};
  } else {
    return toResult(fn());
  }
}
}  // namespace detail

template <class T>
class TypeBuilder : public RecordBuilder<T> {
 public:
  explicit TypeBuilder(TypeInfo& info) : RecordBuilder<T>(info.fields), info_(info) {}

  template <class R, class C>
  TypeBuilder& op(std::string name, R (C::*fn)()) {
    return add(std::move(name), ArgKind::None, memberKey(fn), [fn](Component& c, const OpArg&) {
      return detail::callOp<T, R>([&] { return (static_cast<T&>(c).*fn)(); });
    });
  }
  template <class R, class C>
  TypeBuilder& op(std::string name, R (C::*fn)() const) {
    return add(std::move(name), ArgKind::None, memberKey(fn), [fn](Component& c, const OpArg&) {
      return detail::callOp<T, R>([&] { return (static_cast<const T&>(c).*fn)(); });
    });
  }
  // ---- checks of meaning, run by `--check-content` (engine/ContentCheck.h) ----------------
  // A check of one of this type's fields: `check(&Pickup::weaponNumber, weaponNumberCheck)` with
  // `void weaponNumberCheck(const int& value, engine::CheckContext& ctx)`, which reports a problem
  // with `ctx.fail("…")`.
  template <class F, class Fn>
  TypeBuilder& check(F T::*member, Fn fn) {
    const FieldInfo* field = info_.fields.findByMember(memberKey(member));
    if (!field) throw std::logic_error(info_.name + ": a check names a member that is not one of its fields");
    info_.checks.push_back({field->name, [member, fn](const Component& c, CheckContext& ctx) {
                              fn(static_cast<const T&>(c).*member, ctx);
                            }});
    return *this;
  }
  // A check of the whole component: `void(const T&, engine::CheckContext&)`.
  template <class Fn>
  TypeBuilder& check(Fn fn) {
    info_.checks.push_back({"", [fn](const Component& c, CheckContext& ctx) { fn(static_cast<const T&>(c), ctx); }});
    return *this;
  }
  // A check of the argument that event lists and buttons pass to one of this type's operations:
  // `checkArgument(&Menu::Load, engine::checks::sceneName)` with `void(const std::string&, CheckContext&)`.
  template <class M, class Fn>
  TypeBuilder& checkArgument(M member, Fn fn) {
    OpInfo* op = nullptr;
    for (OpInfo& o : info_.ops)
      if (o.member == memberKey(member)) op = &o;
    if (!op) throw std::logic_error(info_.name + ": an argument check names a member that is not one of its operations");
    op->argumentCheck = [fn](const OpArg& argument, CheckContext& ctx) { callWithArgument(fn, argument, ctx); };
    return *this;
  }

  template <class R, class C, class A>
  TypeBuilder& op(std::string name, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return add(std::move(name), detail::ArgTraits<Arg>::kind, memberKey(fn), [fn](Component& c, const OpArg& a) {
      return detail::callOp<T, R>([&] { return (static_cast<T&>(c).*fn)(detail::convertArg<Arg>(a)); });
    });
  }

 private:
  TypeBuilder& add(std::string name, ArgKind param, std::string member,
                   std::function<OpResult(Component&, const OpArg&)> call) {
    info_.ops.push_back({std::move(name), param, std::move(call), std::move(member), nullptr});
    return *this;
  }
  // Calls an argument check with the argument as the type it takes (an argument of another kind
  // is refused when the file is read, before any check runs).
  template <class Fn>
  static void callWithArgument(const Fn& fn, const OpArg& argument, CheckContext& ctx) {
    std::visit(
        [&](const auto& value) {
          if constexpr (std::is_invocable_v<const Fn&, decltype(value), CheckContext&>) fn(value, ctx);
        },
        argument);
  }
  TypeInfo& info_;
};

template <class T>
concept HasTypeReflect = requires(TypeBuilder<T>& b) { T::reflect(b); };

}  // namespace engine
