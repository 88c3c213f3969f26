#pragma once
// A scene object: name, tag, active flag, transform, components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Engine;
struct TypeInfo;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  std::uint64_t instanceId() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Switching off calls the disable callbacks of this object's and its children's enabled
  // components and ends their timed routines; switching on calls creation (first time) and enable.
  void setActive(bool active);

  // Marks the root of this object to survive scene loads.
  void dontDestroyOnLoad();
  bool survivesSceneLoad() const;
  bool isDestroyPending() const { return destroyPending_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* addComponent();

  Component* getComponent(const TypeInfo& type) const;
  Component* getComponent(std::string_view typeName) const;
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Searches this object and its descendants (depth first); inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // Searches this object and its ancestors.
  template <class T>
  T* getComponentInParent() const;

  // Slash-separated names from the root ("Canvas/Panel/Button").
  std::string path() const;
  // The object's id in the scene file it was loaded from ("level1/m1" for an object of a copy);
  // empty for objects made as the game ran.
  const std::string& sceneId() const { return sceneId_; }

 private:
  friend class Engine;
  friend class SceneBuilder;
  friend class Component;
  Component* attach(std::unique_ptr<Component> component, const TypeInfo& type);
  void collectSubtree(std::vector<GameObject*>& out);

  Engine* engine_;
  std::uint64_t instanceId_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string sceneId_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool survives_ = false;
  bool destroyPending_ = false;
  bool registered_ = false;  // part of the engine's live scene (not a staged load)
};

// ---- Ref targets ---------------------------------------------------------------------------

inline const std::shared_ptr<Life>& lifeOf(const Object* o) { return o->life(); }
inline const std::shared_ptr<Life>& lifeOf(const Transform* t) { return t->gameObject().life(); }

template <class T>
void Ref<T>::reset(T* target) {
  ptr_ = target;
  if (target)
    life_ = lifeOf(target);
  else
    life_.reset();
}

}  // namespace engine

#include "engine/Component.h"

namespace engine {

template <class T>
T* Component::getComponent() const {
  return gameObject().template getComponent<T>();
}

template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(typeOf<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* own : getComponents<T>()) out.push_back(own);
  for (Transform* child : transform_.children())
    for (T* found : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(found);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* found = t->gameObject().getComponent<T>()) return found;
  return nullptr;
}

}  // namespace engine
