#pragma once
// One registry of every component type: its editor-set fields and its public operations. The
// scene loader, event lists and buttons, delayed calls by name and the automation driver all read
// it; there is no second table of names.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

using Json = nlohmann::json;

class Component;
class GameObject;
class Transform;
class Template;
class EventList;
class Engine;

// JSON as text, never throwing: text that is not valid UTF-8 (a scene file's, a driver line's) is
// written with replacement characters.
inline std::string dumpJson(const Json& j, int indent = -1) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// A field value that does not fit its field: the message says what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves references while field values are read (scene files, templates, the driver).
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual GameObject* resolveObject(const Json& value) = 0;  // throws FieldError when dangling
  virtual std::shared_ptr<const Template> resolveTemplate(const std::string& name) = 0;
  virtual std::shared_ptr<const Asset> resolveAsset(std::string_view kind, const std::string& path) = 0;
};

// Writes references (to the driver, to the state hash, to copies of objects).
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json objectRef(const GameObject* object) = 0;
};

// Reads and writes one type of field value as JSON.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  virtual std::string kind() const = 0;
  virtual void read(const Json& value, void* field, ReadContext& ctx) const = 0;
  virtual Json write(const void* field, WriteContext& ctx) const = 0;
};

struct FieldInfo {
  std::string name;
  const FieldCodec* codec;
  std::function<void*(void*)> address;  // from the owning object to the field
};

// Fields of a component type or of a nested value record, in declaration order.
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* find(std::string_view field) const;
};

// Argument of an operation called from an event list, a button, the driver or a delayed call.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
enum class ArgKind { None, Bool, Int, Float, String, Object };
std::string_view argKindName(ArgKind kind);

struct OpInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::function<Json(Component&, const OpArg&)> call;  // throws FieldError on a wrong argument
};

struct CallbackFlags {
  bool update = false, fixedUpdate = false, lateUpdate = false, start = false;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
  RecordInfo fields;
  std::vector<OpInfo> ops;
  CallbackFlags callbacks;

  bool isA(const TypeInfo& other) const;
  const FieldInfo* findField(std::string_view field) const;  // own fields, then the base's
  const OpInfo* findOp(std::string_view op) const;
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

// ---- Codecs -------------------------------------------------------------------------------

std::string jsonTypeName(const Json& v);
[[noreturn]] void throwExpected(std::string_view expected, const Json& got);

template <class T, class = void>
struct Codec;  // Codec<T>::get() returns the FieldCodec of T

template <class T>
const FieldCodec& codecOf() {
  return Codec<T>::get();
}

// Enumerations are written by name. Declare names with TORVANE_ENUM(Type, {Type::A, "A"}, ...).
template <class E>
struct EnumNames;

#define TORVANE_ENUM(Type, ...)                                                        \
  template <>                                                                          \
  struct engine::EnumNames<Type> {                                                     \
    static const std::vector<std::pair<Type, std::string>>& names() {                  \
      static const std::vector<std::pair<Type, std::string>> list{__VA_ARGS__};        \
      return list;                                                                     \
    }                                                                                  \
  };

template <class T, class Fn>
class SimpleCodec : public FieldCodec {
 public:
  SimpleCodec(std::string kind, Fn fn) : kind_(std::move(kind)), fn_(fn) {}
  std::string kind() const override { return kind_; }
  void read(const Json& v, void* f, ReadContext& ctx) const override { fn_.read(v, *static_cast<T*>(f), ctx); }
  Json write(const void* f, WriteContext& ctx) const override { return fn_.write(*static_cast<const T*>(f), ctx); }

 private:
  std::string kind_;
  Fn fn_;
};

#define TORVANE_DECLARE_CODEC(T)      \
  template <>                         \
  struct Codec<T> {                   \
    static const FieldCodec& get();   \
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

// References to components: the id of the object that carries a component of that type.
Component* findComponentOfType(GameObject& object, const TypeInfo& type);
GameObject* ownerOf(Component* component);

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  struct Impl : FieldCodec {
    std::string kind() const override { return "reference to " + typeOf<C>().name; }
    void read(const Json& v, void* f, ReadContext& ctx) const override {
      auto& ref = *static_cast<Ref<C>*>(f);
      GameObject* object = ctx.resolveObject(v);
      if (!object) return ref.reset();
      Component* found = findComponentOfType(*object, typeOf<C>());
      if (!found) throw FieldError("the referenced object carries no " + typeOf<C>().name);
      ref.reset(static_cast<C*>(found));
    }
    Json write(const void* f, WriteContext& ctx) const override {
      const auto& ref = *static_cast<const Ref<C>*>(f);
      return ctx.objectRef(ref ? ownerOf(ref.get()) : nullptr);
    }
  };
  static const FieldCodec& get() {
    static const Impl impl;
    return impl;
  }
};

template <class A>
struct Codec<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  struct Impl : FieldCodec {
    std::string kind() const override { return std::string(A::kKind); }
    void read(const Json& v, void* f, ReadContext& ctx) const override {
      auto& field = *static_cast<std::shared_ptr<const A>*>(f);
      if (v.is_null()) return field.reset();
      if (!v.is_string()) throwExpected("a content path", v);
      field = std::static_pointer_cast<const A>(ctx.resolveAsset(A::kKind, v.get<std::string>()));
    }
    Json write(const void* f, WriteContext&) const override {
      const auto& field = *static_cast<const std::shared_ptr<const A>*>(f);
      return field ? Json(field->path()) : Json(nullptr);
    }
  };
  static const FieldCodec& get() {
    static const Impl impl;
    return impl;
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  struct Impl : FieldCodec {
    std::string kind() const override {
      std::string k = "one of";
      for (auto& [value, name] : EnumNames<E>::names()) k += " " + name;
      return k;
    }
    void read(const Json& v, void* f, ReadContext&) const override {
      auto& field = *static_cast<E*>(f);
      for (auto& [value, name] : EnumNames<E>::names())
        if ((v.is_string() && v.get<std::string>() == name) ||
            (v.is_number_integer() && v.get<long long>() == static_cast<long long>(value))) {
          field = value;
          return;
        }
      throwExpected(kind(), v);
    }
    Json write(const void* f, WriteContext&) const override {
      const E value = *static_cast<const E*>(f);
      for (auto& [candidate, name] : EnumNames<E>::names())
        if (candidate == value) return name;
      return static_cast<long long>(value);
    }
  };
  static const FieldCodec& get() {
    static const Impl impl;
    return impl;
  }
};

template <class T>
struct Codec<std::vector<T>> {
  struct Impl : FieldCodec {
    std::string kind() const override { return "array of " + codecOf<T>().kind(); }
    void read(const Json& v, void* f, ReadContext& ctx) const override {
      if (!v.is_array()) throwExpected(kind(), v);
      std::vector<T> out(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        try {
          codecOf<T>().read(v[i], &out[i], ctx);
        } catch (const FieldError& e) {
          throw FieldError("element " + std::to_string(i) + ": " + e.what());
        }
      }
      *static_cast<std::vector<T>*>(f) = std::move(out);
    }
    Json write(const void* f, WriteContext& ctx) const override {
      Json out = Json::array();
      for (const T& item : *static_cast<const std::vector<T>*>(f)) out.push_back(codecOf<T>().write(&item, ctx));
      return out;
    }
  };
  static const FieldCodec& get() {
    static const Impl impl;
    return impl;
  }
};

// Nested value records: plain structs with `static void reflect(RecordBuilder<T>&)`.
template <class T>
class RecordBuilder;

template <class T>
concept Reflectable = requires(RecordBuilder<T>& b) { T::reflect(b); };

class RecordCodec : public FieldCodec {
 public:
  explicit RecordCodec(RecordInfo info) : info_(std::move(info)) {}
  std::string kind() const override { return "record " + info_.name; }
  void read(const Json& v, void* f, ReadContext& ctx) const override;
  Json write(const void* f, WriteContext& ctx) const override;
  const RecordInfo& info() const { return info_; }

 private:
  RecordInfo info_;
};

template <class T>
  requires(Reflectable<T> && !std::is_base_of_v<Component, T>)
struct Codec<T> {
  static const FieldCodec& get();
};

// ---- Builders used by each type's reflect() -----------------------------------------------

template <class Owner>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class F>
  RecordBuilder& field(std::string name, F Owner::*member) {
    info_.fields.push_back({std::move(name), &codecOf<F>(),
                            [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); }});
    return *this;
  }

 private:
  RecordInfo& info_;
};

template <class T>
  requires(Reflectable<T> && !std::is_base_of_v<Component, T>)
const FieldCodec& Codec<T>::get() {
  static const RecordCodec codec = [] {
    RecordInfo info;
    info.name = typeid(T).name();
    RecordBuilder<T> b(info);
    T::reflect(b);
    return RecordCodec(std::move(info));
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
#define TORVANE_ARG(T, K)                      \
  template <>                                  \
  struct ArgTraits<T> {                        \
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
Json resultToJson(R&& r) {
  if constexpr (std::is_same_v<std::decay_t<R>, GameObject*>) return r ? Json(true) : Json(nullptr);
  else return Json(std::forward<R>(r));
}
}  // namespace detail

template <class T>
class TypeBuilder : public RecordBuilder<T> {
 public:
  explicit TypeBuilder(TypeInfo& info) : RecordBuilder<T>(info.fields), info_(info) {}

  template <class R, class C>
  TypeBuilder& op(std::string name, R (C::*fn)()) {
    info_.ops.push_back({std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) -> Json {
                           if constexpr (std::is_void_v<R>) {
                             (static_cast<T&>(c).*fn)();
                             return nullptr;
                           } else {
                             return detail::resultToJson((static_cast<T&>(c).*fn)());
                           }
                         }});
    return *this;
  }
  template <class R, class C>
  TypeBuilder& op(std::string name, R (C::*fn)() const) {
    info_.ops.push_back({std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) -> Json {
                           if constexpr (std::is_void_v<R>) {
                             (static_cast<const T&>(c).*fn)();
                             return nullptr;
                           } else {
                             return detail::resultToJson((static_cast<const T&>(c).*fn)());
                           }
                         }});
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& op(std::string name, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.ops.push_back({std::move(name), detail::ArgTraits<Arg>::kind, [fn](Component& c, const OpArg& a) -> Json {
                           if constexpr (std::is_void_v<R>) {
                             (static_cast<T&>(c).*fn)(detail::convertArg<Arg>(a));
                             return nullptr;
                           } else {
                             return detail::resultToJson((static_cast<T&>(c).*fn)(detail::convertArg<Arg>(a)));
                           }
                         }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
concept HasTypeReflect = requires(TypeBuilder<T>& b) { T::reflect(b); };


}  // namespace engine
