/*
 * Lends out copies of a template and takes them back for reuse. Free objects are inactive children
 * of the pool; acquire detaches and activates one, and release reverses that. The borrowed list
 * runs from oldest to newest.
 */
#include "shooter/ObjectPool.h"

#include "engine/Engine.h"

#include <algorithm>

namespace shooter {

using engine::GameObject;

void ObjectPool::reflect(engine::TypeBuilder<ObjectPool>& t) {
  t.field("pooledTemplate", &ObjectPool::pooledTemplate);
  t.field("maxObjects", &ObjectPool::maxObjects);
}

ObjectPool* ObjectPool::find(engine::Engine& engine) { return engine.findObjectOfType<ObjectPool>(); }

int ObjectPool::inUse() const {
  return static_cast<int>(std::count_if(inUse_.begin(), inUse_.end(), [](const auto& ref) { return bool(ref); }));
}

GameObject* ObjectPool::freeChild() const {
  for (engine::Transform* child : transform().children())
    if (!child->gameObject().activeSelf() && !child->gameObject().isDestroyPending()) return &child->gameObject();
  return nullptr;
}

GameObject* ObjectPool::acquire() {
  std::erase_if(inUse_, [](const auto& ref) { return !ref; });
  GameObject* object = freeChild();
  // A new copy is made only when no child is free and the limit allows it.
  if (!object && inUse() < maxObjects && pooledTemplate) object = engine().instantiate(*pooledTemplate);
  if (!object && !inUse_.empty()) {
    // At the limit the longest-held object is taken from its borrower, so with maxObjects at 3 the
    // fourth request gets the first object again.
    object = inUse_.front().get();
    inUse_.pop_front();
  }
  if (!object) return nullptr;
  object->transform().setParent(nullptr);
  object->setActive(true);
  inUse_.emplace_back(object);
  return object;
}

void ObjectPool::release(GameObject& object) {
  std::erase_if(inUse_, [&](const auto& ref) { return !ref || ref.get() == &object; });
  object.transform().setParent(&transform());
  object.setActive(false);
}

TORVANE_DEFINE_TYPE(ObjectPool)

}  // namespace shooter
