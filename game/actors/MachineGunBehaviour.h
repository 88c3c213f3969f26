#pragma once
// A mounted machine gun that can be knocked out: its gunner is set free where he stands, a wreck
// takes the gun's place and the gun is gone.
#include <memory>

#include "engine/Component.h"

namespace torvane {

class MachineGunBehaviour : public engine::Behaviour {
  TORVANE_COMPONENT(MachineGunBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> mGunOperator;  // the gunner, a child of the gun
  std::shared_ptr<const engine::Template> mGunDestroyed;  // the wreck

  // The gun is knocked out (a scene event calls it).
  void Death();

  static void reflect(engine::TypeBuilder<MachineGunBehaviour>& t);
};

}  // namespace torvane
