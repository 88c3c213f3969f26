#pragma once
#include <string>

#include "engine/Engine.h"

namespace torvane {

// Parses and builds (without running) every scene and template under content/, and reads every
// animation clip and animator controller. Returns the number of files checked, or throws
// engine::SceneError for the first bad one.
int checkAllContent(engine::Engine& engine);

}  // namespace torvane
