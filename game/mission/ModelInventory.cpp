/*
 * Exposes the bomb reference to the type system by name; no callbacks here.
 */
#include "mission/ModelInventory.h"

#include "engine/Engine.h"

namespace torvane {

void ModelInventory::reflect(engine::TypeBuilder<ModelInventory>& t) { t.field("bombModel", &ModelInventory::bombModel); }

TORVANE_DEFINE_TYPE(ModelInventory)

}  // namespace torvane
