#pragma once
// An empty behaviour some props still carry: it does nothing.
#include "engine/Component.h"

namespace torvane {

class NewBehaviourScript : public engine::Behaviour {
  TORVANE_COMPONENT(NewBehaviourScript, engine::Behaviour)
 public:
  static void reflect(engine::TypeBuilder<NewBehaviourScript>& t);
};

}  // namespace torvane
