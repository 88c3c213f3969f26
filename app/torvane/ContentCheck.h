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

// Rewrites every scene, template and level file under content/ in the canonical style
// (engine/SceneWriter.h). `files` counts the files rewritten; a file the engine refuses, or that
// cannot be written, is a problem and is left as it is.
ContentReport formatAllContent(engine::Engine& engine);

}  // namespace torvane
