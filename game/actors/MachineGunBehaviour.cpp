#include "actors/MachineGunBehaviour.h"

#include "actors/ActorHelpers.h"
#include "engine/Engine.h"

namespace torvane {

// Whatever else is still the gun's child goes with it. A gun knocked out twice in one frame leaves
// one wreck; a gunner whose body has already been cleared away is not looked for.
void MachineGunBehaviour::Death() {
  if (gameObject().isDestroyPending()) return;
  if (mGunOperator) mGunOperator->transform().setParent(nullptr);
  copyAt(engine(), *mGunDestroyed, transform().position());
  engine().destroy(gameObject());
}

void MachineGunBehaviour::reflect(engine::TypeBuilder<MachineGunBehaviour>& t) {
  t.field("mGunOperator", &MachineGunBehaviour::mGunOperator);
  t.field("mGunDestroyed", &MachineGunBehaviour::mGunDestroyed);
  t.op("Death", &MachineGunBehaviour::Death);
}

TORVANE_DEFINE_TYPE(MachineGunBehaviour)

}  // namespace torvane
