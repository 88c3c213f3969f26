#pragma once
// The start-up screen: a terms notice that stays on screen for a fixed time and then hands over to
// the main menu. It has no buttons. `FirstLaunch` turns true once the first main menu of the run
// has started.
#include "engine/Component.h"

namespace torvane {

class termandcondition : public engine::Behaviour {
  TORVANE_COMPONENT(termandcondition, engine::Behaviour)
 public:
  static constexpr double kNoticeSeconds = 2;

  // The session's first-launch flag: false at the start of a run.
  static bool& FirstLaunch();

  void start() override;

 private:
  engine::Routine loadscene();
};

}  // namespace torvane
