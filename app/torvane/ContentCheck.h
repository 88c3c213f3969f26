#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace torvane {

struct ContentReport {
  int files = 0;                      // files read
  std::vector<std::string> problems;  // each naming file, object, component and field
};

// Reads every style file, animation clip and animator controller, and reads, builds (without
// running) and checks the meaning of every scene, template and level file under content/ (each
// type's checks, engine/ContentCheck.h). A level file that no scene lists is a problem too.
ContentReport checkAllContent(engine::Engine& engine);

}  // namespace torvane
