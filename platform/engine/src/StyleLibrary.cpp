/*
 * Reads named styles from the JSON files below a folder and lays their field values into component
 * data. The files are read on the first lookup or check, and the parsed map is then kept. Reading
 * also checks component types, field names and base chains, so the later walk along a chain can
 * count on its bases existing and on reaching an end. That walk goes from the farthest base to the
 * style itself, which lets a derived style override what it extends.
 */
#include "engine/StyleLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/Reflection.h"
#include "SceneFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

struct Style {
  std::string file;
  // Name of the base style, empty when the style has none.
  std::string extends;
  std::map<std::string, Json> byType;  // component type → field values
};

}  // namespace

struct StyleLibrary::Impl {
  std::string dir;
  std::optional<std::map<std::string, Style>> styles;  // read on first use

  const std::map<std::string, Style>& all() {
    // If reading throws, the map stays unset and the next call reads the files again. Once set it
    // is not replaced, so the pointers chain() hands out stay valid.
    if (!styles) styles = readAll();
    return *styles;
  }

  std::map<std::string, Style> readAll() const {
    std::map<std::string, Style> out;
    std::error_code ec;
    std::vector<fs::path> files;
    // With an error code passed in, a folder that does not exist gives an empty range instead of
    // an exception, and the library then has no styles.
    for (auto& entry : fs::recursive_directory_iterator(dir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes a duplicate name blame the same pair of files
    // on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) readFile(path, out);
    // Chains are checked after the last file is in, because a base may be defined in a file that
    // sorts later.
    for (const auto& [name, style] : out) checkChain(name, out);
    return out;
  }

  void readFile(const fs::path& path, std::map<std::string, Style>& out) const {
    const std::string file = "styles/" + fs::relative(path, dir).generic_string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    try {
      doc = Json::parse(text.str());
    } catch (const Json::exception& e) {
      throw SceneError(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("styles") || !doc["styles"].is_object())
      throw SceneError(file + ": the file must hold an object with \"styles\", an object of named styles");
    for (auto& [key, value] : doc.items())
      if (key != "styles" && key != "comment") throw SceneError(file + ": unknown top-level key '" + key + "'");
    for (auto& [name, entry] : doc["styles"].items()) {
      if (auto it = out.find(name); it != out.end())
        throw SceneError(file + ": style '" + name + "' is also defined in " + it->second.file);
      out[name] = readStyle(file, name, entry);
    }
  }

  static Style readStyle(const std::string& file, const std::string& name, const Json& entry) {
    const std::string where = file + ": style '" + name + "'";
    if (!entry.is_object()) throw SceneError(where + ": must be an object of component types");
    Style style;
    style.file = file;
    for (auto& [key, value] : entry.items()) {
      if (key == "comment") continue;
      if (key == "extends") {
        if (!value.is_string()) throw SceneError(where + ": \"extends\" must be a style name");
        style.extends = value.get<std::string>();
        continue;
      }
      const TypeInfo* type = TypeRegistry::instance().find(key);
      if (!type) throw SceneError(where + ", component '" + key + "': unknown component type");
      if (!value.is_object()) throw SceneError(where + ", component '" + key + "': must be an object of fields");
      // The field names are checked here, but not whether a value suits its field.
      for (auto& [field, fieldValue] : value.items())
        if (!type->findField(field))
          throw SceneError(where + ", component '" + key + "', field '" + field + "': unknown field of " + key);
      style.byType[key] = value;
    }
    return style;
  }

  static void checkChain(const std::string& name, const std::map<std::string, Style>& styles) {
    std::vector<std::string> seen{name};
    // Follows the bases by name and remembers those passed. If A extends B and B extends A, the
    // walk from A adds B, then meets A again and throws.
    for (const Style* s = &styles.at(name); !s->extends.empty();) {
      auto base = styles.find(s->extends);
      if (base == styles.end())
        throw SceneError(s->file + ": style '" + seen.back() + "' extends '" + s->extends + "', which no style file defines");
      if (std::find(seen.begin(), seen.end(), s->extends) != seen.end())
        throw SceneError(styles.at(name).file + ": style '" + name + "' extends itself through '" + s->extends + "'");
      seen.push_back(s->extends);
      s = &base->second;
    }
  }

  const Style& find(const std::string& name) {
    auto it = all().find(name);
    if (it == all().end()) throw SceneError("no style named '" + name + "' under styles/");
    return it->second;
  }

  // The style's chain from its farthest base to itself.
  std::vector<const Style*> chain(const std::string& name) {
    std::vector<const Style*> out;
    // Ends because checkChain() has refused loops. For C extending B extending A, inserting at the
    // front gives A, B, C.
    for (const Style* s = &find(name);; s = &find(s->extends)) {
      out.insert(out.begin(), s);
      if (s->extends.empty()) break;
    }
    return out;
  }
};

StyleLibrary::StyleLibrary(std::string dir) : impl_(std::make_unique<Impl>()) { impl_->dir = std::move(dir); }
StyleLibrary::~StyleLibrary() = default;

std::vector<std::string> StyleLibrary::apply(const std::string& style, const std::string& type, Json& fields,
                                             bool replace) {
  // Bases come first, so a nearer style overwrites the same field. A field's value is replaced
  // whole, with no merging inside it.
  Json merged = Json::object();
  bool any = false;
  for (const Style* s : impl_->chain(style))
    if (auto it = s->byType.find(type); it != s->byType.end()) {
      any = true;
      for (auto& [field, value] : it->second.items()) merged[field] = value;
    }
  if (!any) throw SceneError("style '" + style + "' has no values for " + type);
  std::vector<std::string> set;
  // Without replace, a field already present in fields wins over the style. The returned names are
  // the fields really written.
  for (auto& [field, value] : merged.items())
    if (replace || !fields.contains(field)) {
      fields[field] = value;
      set.push_back(field);
    }
  return set;
}

std::vector<std::string> StyleLibrary::typesOf(const std::string& style) {
  std::vector<std::string> types;
  for (const Style* s : impl_->chain(style))
    for (const auto& [type, fields] : s->byType)
      if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  return types;
}

void StyleLibrary::checkAll() { impl_->all(); }

}  // namespace engine
