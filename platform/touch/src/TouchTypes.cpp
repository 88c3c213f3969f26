#include "touch/TouchTypes.h"

#include "engine/Component.h"
#include "touch/TouchButton.h"
#include "touch/TouchControls.h"

namespace touch {

void registerTouchTypes(engine::TypeRegistry& r) {
  r.add<TouchControls>();
  r.add<TouchButton>();
}

}  // namespace touch
