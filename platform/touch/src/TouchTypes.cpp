/*
 * Adds the touch kit's three component types to the type registry the caller passes in.
 */
#include "touch/TouchTypes.h"

#include "engine/Component.h"
#include "touch/TouchButton.h"
#include "touch/TouchControls.h"
#include "touch/TouchInputMode.h"

namespace touch {

void registerTouchTypes(engine::TypeRegistry& r) {
  r.add<TouchControls>();
  r.add<TouchButton>();
  r.add<TouchInputMode>();
}

}  // namespace touch
