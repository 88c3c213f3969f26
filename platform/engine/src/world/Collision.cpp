/*
 * Answers who was hit, starting from the collision's collider: transform prefers the attached
 * body's and falls back to the collider's object. With no collider, rigidbody returns null but
 * gameObject and transform throw.
 */
#include "engine/world/Collision.h"

#include "engine/GameObject.h"
#include "engine/world/Collider.h"
#include "engine/world/Rigidbody.h"

namespace engine {

Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject& Collision::gameObject() const {
  if (!collider) throw NullReference("a collision without a collider was used");
  return collider->gameObject();
}

Transform& Collision::transform() const {
  if (Rigidbody* body = rigidbody()) return body->transform();
  return gameObject().transform();
}

}  // namespace engine
