#pragma once
// A pool of reusable objects made from one template (bullet-hole decals): free objects wait as
// switched-off children of the pool's object. When every one is in use and `maxObjects` are out,
// the oldest in use is taken back.
#include <deque>
#include <memory>

#include "engine/Component.h"

namespace shooter {

class ObjectPool : public engine::Behaviour {
  TORVANE_COMPONENT(ObjectPool, engine::Behaviour)
 public:
  std::shared_ptr<const engine::Template> pooledTemplate;
  int maxObjects = 40;

  static void reflect(engine::TypeBuilder<ObjectPool>& t);
  // The scene's pool, if it has one.
  static ObjectPool* find(engine::Engine& engine);

  // A free object, switched on and without a parent; none without a template.
  engine::GameObject* acquire();
  // Puts an object back: under the pool, switched off.
  void release(engine::GameObject& object);
  int inUse() const;

 private:
  engine::GameObject* freeChild() const;
  std::deque<engine::Ref<engine::GameObject>> inUse_;  // oldest first
};

}  // namespace shooter
