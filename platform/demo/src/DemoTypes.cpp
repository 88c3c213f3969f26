/*
 * Adds the demo component types to the engine's type registry. Defining a type does not make it
 * known by name: it has to be added here as well, so a new demo component needs its own line.
 */
#include "demo/DemoTypes.h"

#include "engine/Component.h"
#include "demo/CivilianDemo.h"
#include "demo/DemoBlinker.h"
#include "demo/DemoCounter.h"
#include "demo/DemoSpinner.h"
#include "demo/RangeDemoHooks.h"
#include "demo/RangePilot.h"
#include "demo/RangeTargetDemo.h"
#include "demo/RicochetDemo.h"
#include "demo/VehicleDemo.h"
#include "demo/WeaponPickupDemo.h"
#include "demo/WindHolderDemo.h"

namespace demo {

void registerDemoTypes(engine::TypeRegistry& r) {
  r.add<DemoBlinker>();
  r.add<DemoCounter>();
  r.add<DemoSpinner>();
  r.add<CivilianDemo>();
  r.add<RangeDemoHooks>();
  r.add<RangePilot>();
  r.add<RangeTargetDemo>();
  r.add<RicochetDemo>();
  r.add<VehicleDemo>();
  r.add<WeaponPickupDemo>();
  r.add<WindHolderDemo>();
}

}  // namespace demo
