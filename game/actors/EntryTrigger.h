#pragma once
// A trigger volume that runs its event list when something with the given tag comes in (the
// convoy reaching the end of its road, say), once.
#include <string>

#include "engine/Component.h"
#include "engine/EventList.h"

namespace torvane {

class EntryTrigger : public engine::Behaviour {
  TORVANE_COMPONENT(EntryTrigger, engine::Behaviour)
 public:
  std::string entryTag = "Vehicle";
  engine::EventList onEntered;
  bool entered = false;

  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<EntryTrigger>& t);
};

}  // namespace torvane
