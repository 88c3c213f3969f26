#pragma once
// Styles: shared looks for scene and template files (font sizes, colours, button colour blocks),
// named sets of field values by component type, kept in content/styles/*.json:
//
// {
//   "styles": {
//     "Hud.Value": {"Text": {"fontSize": 28, "color": [1, 1, 1, 1], "alignment": "MiddleCenter", "raycastTarget": false}},
//     "Hud.Money": {"extends": "Hud.Value", "Text": {"color": [1, 0.82, 0.25, 1]}},
//     "Button.Primary": {"Image": {"color": [0.2, 0.45, 0.8, 1]},
//                        "Button": {"colors": {"highlightedColor": [0.9, 0.95, 1, 1]}}}
//   }
// }
//
// Names are shared by every file of the folder (one name, one style). A style that extends
// another takes its values and sets its own over them. Scene and template files name them:
// - on a component, {"type": "Text", "style": "Hud.Value", "fields": {"text": "0"}}: the style's
//   values for that type under the component's own fields (which win);
// - on an object, "style": "Button.Primary": its values for every type it names, on the object's
//   first component of each (which the object must carry), under component styles and fields;
// - in an override of a template copy, {"overrides": {"root": {"style": "Button.Go"}}}: its values
//   over the template's, under the override's own component values.
// Values are read and checked when the objects are built, like any field; a message about a value
// from a style names the style.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class StyleLibrary {
 public:
  explicit StyleLibrary(std::string dir);
  ~StyleLibrary();
  StyleLibrary(const StyleLibrary&) = delete;
  StyleLibrary& operator=(const StyleLibrary&) = delete;

  // Sets the style's values for a component of `type` in `fields` where `fields` has none (or
  // over what it has, with `replace`), and returns the names of the fields it set. Throws
  // SceneError (without a file name: the caller says where it was named) for an unknown style, a
  // style with no values for that type, or a bad style file.
  std::vector<std::string> apply(const std::string& style, const std::string& type, nlohmann::json& fields,
                                 bool replace = false);
  // The component types a style (with those it extends) gives values for.
  std::vector<std::string> typesOf(const std::string& style);
  // Reads every style file; throws SceneError for the first bad one.
  void checkAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
