#pragma once
// Ref<T>: a reference to a scene object or component that reads as empty once its target is
// destroyed, the way the game's editor-set references behave. Using an empty Ref throws
// NullReference, which the engine logs as an error and survives (the callback is cut short).
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct Life {
  bool alive = true;
};

class NullReference : public std::runtime_error {
 public:
  explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

// Base of everything that can be the target of a Ref: scene objects and components.
class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }
  const std::shared_ptr<Life>& life() const { return life_; }

 private:
  std::shared_ptr<Life> life_;
};

class Transform;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { reset(other.get()); }

  void reset(T* target = nullptr);
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T& deref() const {
    if (T* p = get()) return *p;
    throw NullReference("a reference that is not set or whose object was destroyed was used");
  }
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine
