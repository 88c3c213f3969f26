#pragma once
// Hands trigger and collision callbacks to the components of the objects a collider speaks for.
#include <array>

#include "engine/Engine.h"
#include "engine/physics/Types.h"
#include "engine/world/Collider.h"

namespace engine {

// The collider's object and, for a collider on a child of a body or controller, that one's object.
struct ContactReceivers {
  std::array<GameObject*, 2> objects{nullptr, nullptr};
};
ContactReceivers receiversOf(Collider& collider, GameObject* holder);

// Live components only: enabled, on an active object, neither being destroyed.
void tellTrigger(Engine& engine, const ContactReceivers& to, physics::ContactPhase phase, Collider& other);
void tellCollision(Engine& engine, const ContactReceivers& to, const Collision& collision);

}  // namespace engine
