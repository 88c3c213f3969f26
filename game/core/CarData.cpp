#include "core/CarData.h"

namespace torvane {

CarData::CarData() : unlocked(false) {}

}  // namespace torvane
