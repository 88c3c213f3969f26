#pragma once
// Components and behaviours: what scene objects are made of, and the callbacks the engine makes.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

template <class M>
std::string memberKey(M member);  // engine/Reflection.h

// One signal connection (engine/Signal.h): shared by the signal and its subscriber, which clears it
// when it is disabled or destroyed.
struct ConnectionFlag {
  bool connected = true;
};

// Declares a component class to the reflection registry; pair it with TORVANE_DEFINE_TYPE(Type) in
// the source file, and add the type to its folder's registerXTypes list (`registry.add<Type>()`).
#define TORVANE_COMPONENT(Type, BaseType)                                   \
 public:                                                                    \
  using Base = BaseType;                                                    \
  static const ::engine::TypeInfo& staticType();                            \
  const ::engine::TypeInfo& type() const override { return staticType(); } \
                                                                            \
 private:

// A component has one owner, its object; it goes with it. What refers to a component from elsewhere
// holds a Ref, which reads as gone once the component is destroyed.
class Component : public Object {
 public:
  using Base = void;
  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }

  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const {
    if (!owner_) throw NullReference("a component that belongs to no object was used");
    return *owner_;
  }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;
  template <class T>
  T* getComponent() const;

  // Only behaviours can be switched off; other components count as always enabled.
  bool enabled() const { return enabled_; }
  bool isActiveAndEnabled() const;
  bool isDestroyPending() const { return destroyPending_; }
  bool hasStarted() const { return started_; }

  // Callbacks, in the order of the engine's frame.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& other) {}
  virtual void onTriggerStay(Collider& other) {}
  virtual void onTriggerExit(Collider& other) {}
  virtual void onCollisionEnter(const Collision& collision) {}

  // ---- Delayed calls of a registered operation by name (game time) -------------------------
  // They run while the component is disabled or its object is off, and end with the component.
  void invoke(std::string_view operation, double seconds);
  void invokeRepeating(std::string_view operation, double seconds, double repeatRate);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;
  bool isInvoking() const;
  // The same, naming the operation by its member function (`invoke(&GamePlay::OnLevelComplete, 1)`),
  // so that the compiler checks it. A registered operation keeps its name: asking for it or
  // cancelling it by name or by member is the same.
  template <class C, class R>
  void invoke(R (C::*operation)(), double seconds) {
    invokeMember(engine::memberKey(operation), callOf(operation), seconds, -1);
  }
  template <class C, class R>
  void invokeRepeating(R (C::*operation)(), double seconds, double repeatRate) {
    invokeMember(engine::memberKey(operation), callOf(operation), seconds, repeatRate);
  }
  template <class C, class R>
  void cancelInvoke(R (C::*operation)()) {
    cancelInvoke(std::string_view(callName(engine::memberKey(operation))));
  }
  template <class C, class R>
  bool isInvoking(R (C::*operation)()) const {
    return isInvoking(std::string_view(callName(engine::memberKey(operation))));
  }

  // ---- Timed routines -----------------------------------------------------------------------
  // A routine runs synchronously up to its first wait; it ends when its object is switched off or
  // destroyed, or when stopped by name.
  RoutineHandle startRoutine(Routine routine);
  RoutineHandle startRoutine(std::string_view name, Routine routine);
  void stopRoutine(std::string_view name);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  // ---- Signal connections (engine/Signal.h) -------------------------------------------------
  // Keeps a connection until this component is next disabled, or destroyed.
  void holdConnection(std::shared_ptr<ConnectionFlag> flag);

 protected:
  void setEnabledFlag(bool enabled);
  void markDead() { life()->alive = false; }
  void dropConnections();

 private:
  template <class C, class R>
  static std::function<void(Component&)> callOf(R (C::*operation)()) {
    return [operation](Component& c) { (static_cast<C&>(c).*operation)(); };
  }
  void invokeMember(const std::string& member, std::function<void(Component&)> call, double seconds, double repeat);
  // The name a delayed call of that member goes by: its registered name, or the member's key.
  std::string callName(const std::string& member) const;

 protected:

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilder;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // enable callback made and not yet undone by a disable callback
  bool started_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  std::vector<std::shared_ptr<ConnectionFlag>> connections_;
};

// Logs a signal handler's failure as an error of its subscriber.
void reportHandlerFailure(Component& subscriber, const std::exception& e);

// A component that can be enabled and disabled.
class Behaviour : public Component {
  TORVANE_COMPONENT(Behaviour, Component)
 public:
  void setEnabled(bool enabled) { setEnabledFlag(enabled); }
};

}  // namespace engine

#include "engine/Reflection.h"

namespace engine {

// The description of a component type: its base, factory, callbacks, fields and operations.
template <class T>
TypeInfo describeType(const char* name) {
  TypeInfo info;
  info.name = name;
  info.fields.name = name;
  if constexpr (!std::is_void_v<typename T::Base>) info.base = &T::Base::staticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.factory = [] { return std::unique_ptr<Component>(new T()); };
  using B = Component;
  info.callbacks.update = !std::is_same_v<decltype(&T::update), decltype(&B::update)>;
  info.callbacks.fixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), decltype(&B::fixedUpdate)>;
  info.callbacks.lateUpdate = !std::is_same_v<decltype(&T::lateUpdate), decltype(&B::lateUpdate)>;
  info.callbacks.start = !std::is_same_v<decltype(&T::start), decltype(&B::start)>;
  if constexpr (HasTypeReflect<T>) {
    TypeBuilder<T> builder(info);
    T::reflect(builder);
  }
  return info;
}

// Defines a component type's description, built once on first use; put it in the type's source
// file. The type becomes known by name only once its folder's registerXTypes adds it.
#define TORVANE_DEFINE_TYPE(Type)                                                     \
  const ::engine::TypeInfo& Type::staticType() {                                      \
    static const ::engine::TypeInfo info = ::engine::describeType<Type>(#Type);       \
    return info;                                                                      \
  }

// Types used to register themselves from a static initialiser; the registration lists replaced it.
#define TORVANE_REGISTER(Type)                                                                            \
  static_assert(false, "TORVANE_REGISTER(" #Type ") is gone: write TORVANE_DEFINE_TYPE(" #Type ") and add " \
                       "registry.add<" #Type ">() to the registerXTypes function of the type's folder")

}  // namespace engine

#include "engine/GameObject.h"
