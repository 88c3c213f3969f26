#include "props/EnableDisableObjects.h"

#include "engine/Engine.h"

namespace torvane {

// Every slot of the lists is expected to be filled; an empty one stops the run with the engine's
// null-reference error, after the objects before it were switched.
void EnableDisableObjects::Execute() {
  for (const auto& object : enableObjects) object->setActive(true);
  for (const auto& object : disableObjects) object->setActive(false);
  runEvent.invoke();
}

void EnableDisableObjects::reflect(engine::TypeBuilder<EnableDisableObjects>& t) {
  t.field("enableObjects", &EnableDisableObjects::enableObjects)
      .field("disableObjects", &EnableDisableObjects::disableObjects)
      .field("runEvent", &EnableDisableObjects::runEvent);
  t.op("Execute", &EnableDisableObjects::Execute);
}

TORVANE_DEFINE_TYPE(EnableDisableObjects)

}  // namespace torvane
