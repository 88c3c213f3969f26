#pragma once
// What a scene file describes, read without building it: its objects' components with the field
// values that the file, its templates, styles and overrides give them. For what must be known of a
// scene before it is loaded (the menus count the gameplay scene's levels, say).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace engine {

class Engine;

struct OutlinedComponent {
  std::string objectId;  // the object's id in the scene ("level1/start" for an object of a copy)
  std::string objectName;
  Json fields;  // as the files set them; fields they leave out are missing
};

// Every component of `type` (or of a type derived from it) that the scene describes, in file
// order. Throws SceneError when there is no such scene or its file is refused.
std::vector<OutlinedComponent> outlineComponents(Engine& engine, std::string_view scene, std::string_view type);

// The templates the scene file copies itself, as it names them ("levels/Level1"), in file order.
// Throws SceneError when there is no such scene or its file is not a scene file.
std::vector<std::string> templatesCopiedBy(Engine& engine, std::string_view scene);

}  // namespace engine
