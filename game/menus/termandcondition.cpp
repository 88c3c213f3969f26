#include "menus/termandcondition.h"

namespace torvane {

bool termandcondition::FirstLaunch = false;

TORVANE_DEFINE_TYPE(termandcondition)

}  // namespace torvane
