#include "menus/termandcondition.h"

namespace torvane {

bool termandcondition::FirstLaunch = false;

TORVANE_REGISTER(termandcondition)

}  // namespace torvane
