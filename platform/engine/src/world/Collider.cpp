/*
 * Ties a collider's life to PhysicsSystem: enabling adds it, disabling removes it, and destruction
 * makes the system forget it. The attached body is asked of the system each time, not stored here.
 */
#include "engine/world/Collider.h"

#include "engine/Engine.h"
#include "engine/world/PhysicsSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(Collider)

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center).field("walkable", &Collider::walkable);
}

void Collider::onEnable() { PhysicsSystem::of(engine()).addCollider(*this); }

void Collider::onDisable() {
  if (PhysicsSystem* system = PhysicsSystem::find(engine())) system->removeCollider(*this);
}

void Collider::onDestroy() {
  if (PhysicsSystem* system = PhysicsSystem::find(engine())) system->forgetCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  // The field is set first and unconditionally, so the choice is kept even when no physics system
  // exists.
  isTrigger = trigger;
  if (PhysicsSystem* system = PhysicsSystem::find(engine())) system->setTrigger(*this, trigger);
}

Rigidbody* Collider::attachedRigidbody() const {
  PhysicsSystem* system = PhysicsSystem::find(engine());
  return system ? system->bodyOf(*this) : nullptr;
}

}  // namespace engine
