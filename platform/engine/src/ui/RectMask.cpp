#include "engine/ui/RectMask.h"

#include "engine/Reflection.h"

namespace engine {

TORVANE_REGISTER(RectMask)

}  // namespace engine
