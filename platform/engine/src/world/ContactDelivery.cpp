#include "ContactDelivery.h"

#include <memory>
#include <vector>


namespace engine {

namespace {

bool hearsContacts(const Component& c) {
  return c.life()->alive && !c.isDestroyPending() && !c.gameObject().isDestroyPending() && c.isActiveAndEnabled();
}

template <class Fn>
void tell(Engine& engine, const ContactReceivers& to, Fn&& call) {
  for (GameObject* object : to.objects) {
    if (!object) continue;
    // The components as they are now: a callback may add more. A component destroyed meanwhile
    // stays in memory until the end of the frame, and no longer hears anything.
    std::vector<Component*> components;
    for (const auto& c : object->components()) components.push_back(c.get());
    for (Component* c : components)
      if (hearsContacts(*c)) engine.safeCall(*c, [&] { call(*c); });
  }
}

}  // namespace

ContactReceivers receiversOf(Collider& collider, GameObject* holder) {
  ContactReceivers r;
  r.objects[0] = &collider.gameObject();
  if (holder != r.objects[0]) r.objects[1] = holder;
  return r;
}

void tellTrigger(Engine& engine, const ContactReceivers& to, physics::ContactPhase phase, Collider& other) {
  tell(engine, to, [&](Component& c) {
    switch (phase) {
      case physics::ContactPhase::Enter: c.onTriggerEnter(other); break;
      case physics::ContactPhase::Stay: c.onTriggerStay(other); break;
      case physics::ContactPhase::Exit: c.onTriggerExit(other); break;
    }
  });
}

void tellCollision(Engine& engine, const ContactReceivers& to, const Collision& collision) {
  tell(engine, to, [&](Component& c) { c.onCollisionEnter(collision); });
}

}  // namespace engine
