#pragma once
// The start-up screen. `FirstLaunch` turns true once the first main menu of the run has started.
#include "engine/Component.h"

namespace torvane {

class termandcondition : public engine::Behaviour {
  TORVANE_COMPONENT(termandcondition, engine::Behaviour)
 public:
  // The session's first-launch flag: false at the start of a run.
  static bool& FirstLaunch();
};

}  // namespace torvane
