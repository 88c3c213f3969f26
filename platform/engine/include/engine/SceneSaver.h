#pragma once
// The inspector's "save scene": the running scene, as edited live, written back to the files it was
// loaded from in the canonical style (engine/SceneWriter.h).
//
// Only what was edited by hand (Engine::noteEdit: the inspector, the driver's "set") and differs
// from what the files build is written, never what the game changed on its own as it ran (a level
// switched on, a weapon found at start), so everything else stays as it was authored (styles,
// overrides, references as the file names them). A change goes where the value
// is set: into the file that sets it last (a scene's override of a level object stays in the
// scene), else into the innermost file that may be edited: the scene for its own objects and for
// copies of shared templates (as overrides of the copy), the level file for a level's objects.
// Shared templates themselves are never rewritten. Written are an object's name, tag, active flag,
// local position, rotation and scale, and its components' authored fields; runtime fields (and
// fields the game changes as it runs) never are. Objects made or destroyed as the game ran, and
// components added or removed, are not saved.
#include <string>
#include <vector>

namespace engine {

class Engine;

struct SaveReport {
  bool ok = true;
  std::vector<std::string> written;   // the files rewritten, relative to content/ ("levels/Level1.json")
  std::vector<std::string> problems;  // values that could not be written (a reference to an object made live)
  std::string error;                  // why nothing, or not everything, was written
};

SaveReport saveActiveScene(Engine& engine);

}  // namespace engine
