#include "menus/termandcondition.h"

#include "core/Session.h"
#include "engine/Engine.h"

namespace torvane {

bool& termandcondition::FirstLaunch() { return Session::current().firstLaunch; }

TORVANE_DEFINE_TYPE(termandcondition)

}  // namespace torvane
