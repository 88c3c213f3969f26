/*
 * Registers the mask type; the clipping itself happens in UiSystem's collectGraphics.
 */
#include "engine/ui/RectMask.h"

#include "engine/Reflection.h"

namespace engine {

TORVANE_DEFINE_TYPE(RectMask)

}  // namespace engine
