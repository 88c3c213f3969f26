/*
 * Holds an object's components and its place in the transform tree, and answers questions that
 * depend on its ancestors by walking up that tree. Once the object is registered, adding a
 * component or switching it on or off also tells the engine.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), instanceId_(engine.nextInstanceId()), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// One inactive ancestor is enough to make the whole branch inactive, whatever the flags below it
// say.
bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The whole subtree is synced because children's effective state follows this flag while their
  // own flags stay as they were.
  if (registered_) engine_->syncSubtree(*this);
}

void GameObject::dontDestroyOnLoad() { transform_.root()->gameObject().survives_ = true; }

// The flag is read from the current root, so an object moved under another root takes on that
// root's answer.
bool GameObject::survivesSceneLoad() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().survives_;
}

Component* GameObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // The owner is set and the component stored before the engine hears of it; registering comes
  // before syncing.
  if (registered_) {
    engine_->registerComponent(*raw);
    engine_->syncComponent(*raw);
  }
  return raw;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.factory) throw FieldError("component type " + type.name + " cannot be added");
  return attach(type.factory(), type);
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  // Returns the first match in the order added. A derived type matches its base, and components
  // waiting to be destroyed are skipped.
  for (auto& c : components_)
    if (c->type().isA(type) && !c->isDestroyPending()) return c.get();
  return nullptr;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  return type ? getComponent(*type) : nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

// Appends to the list without clearing it, each parent ahead of its children.
void GameObject::collectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (Transform* c : transform_.children()) c->gameObject().collectSubtree(out);
}

}  // namespace engine
