/*
 * Waits out the notice in one routine, then loads the main menu. FirstLaunch returns a reference,
 * so assigning to it changes the session's own flag.
 */
#include "menus/termandcondition.h"

#include "core/Session.h"
#include "engine/Engine.h"

namespace torvane {

bool& termandcondition::FirstLaunch() { return Session::current().firstLaunch; }

void termandcondition::start() { startRoutine("loadscene", loadscene()); }

engine::Routine termandcondition::loadscene() {
  co_await engine::WaitForSeconds{kNoticeSeconds};
  engine().loadScene("Mainmenu");
}

TORVANE_DEFINE_TYPE(termandcondition)

}  // namespace torvane
