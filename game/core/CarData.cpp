#include "core/CarData.h"

#include "engine/Engine.h"

namespace torvane {

CarData::CarData() : unlocked(false) {}

}  // namespace torvane
