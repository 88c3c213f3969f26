/*
 * Exposes a wind direction and force as reflected fields, with no logic here.
 */
#include "demo/WindHolderDemo.h"

#include "engine/Engine.h"

namespace demo {

void WindHolderDemo::reflect(engine::TypeBuilder<WindHolderDemo>& t) {
  t.field("windDirection", &WindHolderDemo::windDirection);
  t.field("force", &WindHolderDemo::force);
}

TORVANE_DEFINE_TYPE(WindHolderDemo)

}  // namespace demo
