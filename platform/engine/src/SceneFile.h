#pragma once
// Scene and template files: JSON descriptions of objects with stable ids, hierarchy, components
// and field values, and copies of templates with overrides.
//
// {
//   "objects": [
//     { "id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
//       "rotation": [0, 0, 0], "components": [ { "type": "Camera", "fields": { "farClipPlane": 500 } } ] },
//     { "id": "score", "name": "Score", "parent": "hud", "components": [
//       { "type": "RectTransform" }, { "type": "Text", "style": "Hud.Value", "fields": { "text": "0" } } ] },
//     { "id": "enemy1", "template": "Enemy", "parent": "level1", "position": [4, 0, 2],
//       "overrides": { "body": { "components": { "Health": { "points": 50 } } } } }
//   ]
// }
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/FieldCodec.h"
#include "engine/SceneError.h"
#include "engine/StyleLibrary.h"

namespace engine {

struct ComponentDesc {
  std::string type;
  bool enabled = true;
  Json fields = Json::object();
  // Fields set by an override in an enclosing file resolve their references in that file's scope.
  std::map<std::string, std::string> fieldScopes;
  // The styles named on the component and on its object (StyleLibrary.h), and the fields whose
  // values came from them rather than from the file.
  std::vector<std::string> styles;
  std::vector<std::string> styleFields;
};

struct ObjectDesc {
  std::string id;     // unique in its file; objects of a template copy get "copy/inner"
  std::string file;     // the file that describes the object's components (a copy's: its template's)
  std::string localId;  // its id in that file
  std::vector<std::string> aliases;  // other ids of the same object (a copy's root, as its template names it)
  std::string scope;  // prefix under which this object's references are looked up ("copy/")
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  std::string parent;  // id, or empty for a root
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::vector<ComponentDesc> components;
};

// Where a description came from, for error messages.
struct SourceNames {
  std::string file;
};

class TemplateLibrary;

// A parsed object list. Template copies are expanded into their objects at parse time.
class Template : public Asset {
 public:
  std::string file;
  std::string libraryName;  // what finds it in the template library ("shooter/BulletHole", "levels/Level1")
  std::vector<ObjectDesc> objects;  // objects[0] is the root of a template
};

// Parses scene/template JSON text. Throws SceneError naming file, object, component and field.
// Types and field names are checked against the reflection registry here; values are checked when
// the objects are built.
std::shared_ptr<Template> parseObjectFile(const std::string& text, const std::string& fileName,
                                          TemplateLibrary& templates);

// Finds and caches templates by name (letter case ignored), and holds the styles the files name
// (content/styles/). Names are paths under content/templates/ without ".json" ("props/Crate"), and
// "levels/<name>" names a level file under content/levels/ (a template like any other).
class TemplateLibrary {
 public:
  TemplateLibrary(std::string dir, std::string stylesDir, std::string levelsDir = {})
      : dir_(std::move(dir)), levelsDir_(std::move(levelsDir)), styles_(std::move(stylesDir)) {}
  std::shared_ptr<const Template> get(const std::string& name);  // throws SceneError
  bool exists(const std::string& name) const;
  // Drops what was read of a template, so that the next use reads its file again (it was saved).
  void forget(const std::string& name);
  StyleLibrary& styles() { return styles_; }

 private:
  std::string pathOf(const std::string& name) const;
  std::string dir_;
  std::string levelsDir_;
  StyleLibrary styles_;
  std::map<std::string, std::shared_ptr<const Template>> cache_;
  std::vector<std::string> loading_;  // for catching templates that contain themselves
};

}  // namespace engine
