#pragma once
// A switchboard for scene controls and event lists: `Execute()` switches on every object of
// `enableObjects`, then switches off every object of `disableObjects`, each in list order, then
// fires `runEvent` (a gate opening from a trigger, a lamp group going dark).
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"

namespace torvane {

class EnableDisableObjects : public engine::Behaviour {
  TORVANE_COMPONENT(EnableDisableObjects, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> enableObjects;
  std::vector<engine::Ref<engine::GameObject>> disableObjects;
  engine::EventList runEvent;

  void Execute();
  static void reflect(engine::TypeBuilder<EnableDisableObjects>& t);
};

}  // namespace torvane
