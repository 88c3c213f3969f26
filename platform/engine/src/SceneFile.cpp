/*
 * Parses scene and template JSON into a flat, checked list of ObjectDesc, and finds and caches
 * templates by name. parseObjectFile checks the top level and hands the list to Parser, which
 * reads plain entries directly and expands a template copy into renamed copies of the template's
 * objects. Expansion calls TemplateLibrary::get, which calls parseObjectFile for that template's
 * file, so nested templates are handled by recursion and loading_ stops one from reaching itself.
 * Styles and overrides change descriptions only; no component is created here. Where carries the
 * position of the entry being read, so that errors can name it.
 */
#include "SceneFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace engine {

Quat readRotation(const Json& v);  // Reflection.cpp

namespace {

// Builds the "file: object 'name' (id x), component 'T', field 'f': message" texts.
struct Where {
  // Held by reference, so a Where must not outlive the file name it was made with. Functions that
  // narrow it to a component or field take it by value or copy it, which leaves the caller's
  // unchanged.
  const std::string& file;
  std::string object;
  std::string component;
  std::string field;
  const Json* entry = nullptr;  // names the object lazily: built only for a message
  std::string entryId;

  [[noreturn]] void fail(const std::string& message) const {
    std::string text = file;
    std::string who = object;
    if (entry) {
      const Json& e = *entry;
      // A copy without a "name" shows an empty one, since its name comes from the template; a
      // plain object shows the default that parseEntry gives it.
      const std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>()
                               : e.contains("template")                     ? std::string()
                                                                            : std::string("GameObject");
      // Once entry is set, object serves as a suffix: a failing override reads 'Wall' (id w1)
      // override 'lamp'.
      who = "'" + name + "' (id " + entryId + ")" + object;
    }
    if (!who.empty()) text += ": object " + who;
    if (!component.empty()) text += ", component '" + component + "'";
    if (!field.empty()) text += ", field '" + field + "'";
    throw SceneError(text + ": " + message);
  }
};

// Numbers and texts share one id space: 7 and "7" give the same id, so using both in a file is a
// duplicate. An empty text is refused because an empty parent means no parent.
std::string idText(const Json& id, const Where& where) {
  if (id.is_string() && !id.get<std::string>().empty()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<long long>());
  where.fail("\"id\" must be a non-empty string or a whole number, got " + jsonTypeName(id));
}

Vec3 readVec3(const Json& v, const Where& where, const char* key) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    where.fail(std::string("\"") + key + "\" must be [x, y, z], got " + jsonTypeName(v));
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Checks names only; the values are read later by the codecs in SceneBuilder::build.
void checkFieldNames(const TypeInfo& type, const Json& fields, Where where) {
  if (!fields.is_object()) where.fail("\"fields\" must be an object, got " + jsonTypeName(fields));
  for (auto& [key, value] : fields.items()) {
    where.field = key;
    const FieldInfo* field = type.findField(key);
    if (!field) where.fail("unknown field of " + type.name);
    if (!field->authored()) where.fail("runtime state of " + type.name + ", which scene files do not set");
  }
}

// Sets a style's values under those a component has (or over them, for an override); the message
// of a bad style says where it was named.
void applyStyle(StyleLibrary& styles, const std::string& style, ComponentDesc& desc, const Where& where,
                bool replace = false) {
  try {
    // The returned fields now hold style values: each is listed once for error messages, and its
    // own scope is dropped, so its references resolve in the object's scope again.
    for (std::string& field : styles.apply(style, desc.type, desc.fields, replace)) {
      if (std::find(desc.styleFields.begin(), desc.styleFields.end(), field) == desc.styleFields.end())
        desc.styleFields.push_back(field);
      desc.fieldScopes.erase(field);
    }
  } catch (const SceneError& e) {
    where.fail(e.what());
  }
  desc.styles.push_back(style);
}

ComponentDesc readComponent(Json& c, Where where, StyleLibrary& styles) {
  if (!c.is_object()) where.fail("a component must be an object, got " + jsonTypeName(c));
  for (auto& [key, value] : c.items())
    if (key != "type" && key != "fields" && key != "enabled" && key != "style")
      where.fail("unknown component key '" + key + "'");
  if (!c.contains("type") || !c["type"].is_string()) where.fail("a component needs a \"type\" text");
  ComponentDesc desc;
  desc.type = c["type"].get<std::string>();
  where.component = desc.type;
  const TypeInfo* type = TypeRegistry::instance().find(desc.type);
  if (!type) where.fail("unknown component type");
  if (!type->factory) where.fail("this component type cannot be placed in a scene");
  if (c.contains("enabled")) {
    if (!c["enabled"].is_boolean()) where.fail("\"enabled\" must be true or false");
    desc.enabled = c["enabled"].get<bool>();
  }
  if (c.contains("fields")) {
    checkFieldNames(*type, c["fields"], where);
    desc.fields = std::move(c["fields"]);  // the document is thrown away after parsing
  }
  // Comes after the fields are in place, because without replace the style goes under the values
  // the component already has.
  if (c.contains("style")) {
    if (!c["style"].is_string()) where.fail("\"style\" must be a style name");
    applyStyle(styles, c["style"].get<std::string>(), desc, where);
  }
  return desc;
}

// The style named by a "style" key, and the component types it gives values for.
std::pair<std::string, std::vector<std::string>> namedStyle(StyleLibrary& styles, const Json& style, const Where& where) {
  if (!style.is_string()) where.fail("\"style\" must be a style name");
  std::string name = style.get<std::string>();
  try {
    return {name, styles.typesOf(name)};
  } catch (const SceneError& e) {
    where.fail(e.what());
  }
}

// An object's style: its values for each type it names, on the object's first component of it
// (over the values there for a copy's override).
void applyObjectStyle(StyleLibrary& styles, const Json& style, ObjectDesc& o, const Where& where,
                      bool replace = false) {
  const auto [name, types] = namedStyle(styles, style, where);
  for (const std::string& type : types) {
    // Later components of the same type are left alone. A type the object lacks is an error, so a
    // style without effect here does not go unnoticed.
    auto it = std::find_if(o.components.begin(), o.components.end(),
                           [&](const ComponentDesc& c) { return c.type == type; });
    if (it == o.components.end())
      where.fail("style '" + name + "' sets " + type + ", which this object does not carry");
    Where inner = where;
    inner.component = type;
    applyStyle(styles, name, *it, inner, replace);
  }
}

// A copy's style paints the whole copy ("a wall, in sand colour"): its values for every type it
// names go on every component of that type among the copy's objects, over the template's values.
void applyCopyStyle(StyleLibrary& styles, const Json& style, std::vector<ObjectDesc>& copy, const Where& where) {
  const auto [name, types] = namedStyle(styles, style, where);
  for (const std::string& type : types) {
    Where inner = where;
    inner.component = type;
    // One match per type is enough: objects of the copy without such a component are passed over,
    // and only a type found on none of them is refused.
    bool painted = false;
    for (ObjectDesc& o : copy)
      for (ComponentDesc& c : o.components)
        if (c.type == type) {
          applyStyle(styles, name, c, inner, true);
          painted = true;
        }
    if (!painted) where.fail("style '" + name + "' sets " + type + ", which no object of this copy carries");
  }
}

const std::set<std::string> kObjectKeys = {"id", "name", "tag", "active", "parent", "position", "rotation",
                                           "scale", "components", "template", "overrides", "style"};
// Has no "id", "parent" or "template": an override changes an object's values but not its identity
// or its place in the tree.
const std::set<std::string> kOverrideKeys = {"name",  "tag",        "active", "position",
                                             "rotation", "scale", "components", "style"};

// Writes only the keys that are present, so the same code serves a new object, where the defaults
// stay, and a copy's root or an overridden object, where the template's values stay.
void applyPlacement(ObjectDesc& o, const Json& entry, const Where& where) {
  if (entry.contains("name")) {
    if (!entry["name"].is_string()) where.fail("\"name\" must be a text");
    o.name = entry["name"].get<std::string>();
  }
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) where.fail("\"tag\" must be a text");
    o.tag = entry["tag"].get<std::string>();
  }
  if (entry.contains("active")) {
    if (!entry["active"].is_boolean()) where.fail("\"active\" must be true or false");
    o.active = entry["active"].get<bool>();
  }
  if (entry.contains("position")) o.position = readVec3(entry["position"], where, "position");
  if (entry.contains("scale")) o.scale = readVec3(entry["scale"], where, "scale");
  if (entry.contains("rotation")) {
    try {
      o.rotation = readRotation(entry["rotation"]);
    } catch (const FieldError& e) {
      where.fail(std::string("\"rotation\": ") + e.what());
    }
  }
}

// Applies {"Type": {"field": value}} to the first component of each named type.
void applyComponentOverrides(ObjectDesc& o, const Json& overrides, const std::string& scope, Where where) {
  if (!overrides.is_object()) where.fail("\"components\" of an override must be an object");
  for (auto& [key, fields] : overrides.items()) {
    const std::string typeName = key;
    where.component = typeName;
    auto it = std::find_if(o.components.begin(), o.components.end(),
                           [&](const ComponentDesc& c) { return c.type == typeName; });
    if (it == o.components.end()) where.fail("the template object has no such component to override");
    // readComponent already found this type in the registry when the template was parsed, so the
    // result is used without a test.
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    checkFieldNames(*type, fields, where);
    for (auto& [field, value] : fields.items()) {
      // The value now comes from the overriding file: its references take that file's scope, and
      // it is no longer reported as a style's value.
      it->fields[field] = value;
      it->fieldScopes[field] = scope;
      std::erase(it->styleFields, field);
    }
  }
}

// Reads one file's object list. It holds references to the file name and the library, so both must
// outlive it, and ids_ collects the ids of the whole list, so a Parser serves one file.
class Parser {
 public:
  Parser(const std::string& file, TemplateLibrary& templates) : file_(file), templates_(templates) {}

  void parseList(Json& list, std::vector<ObjectDesc>& out) {
    if (!list.is_array()) Where{file_}.fail("\"objects\" must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) parseEntry(list[i], i, out);
    // Runs after the whole list is read, so an entry may name a parent that comes later.
    checkParents(out);
  }

 private:
  void parseEntry(Json& entry, std::size_t index, std::vector<ObjectDesc>& out) {
    // Until its id is known an entry is named by its position, counting from 0.
    Where where{file_, "#" + std::to_string(index)};
    if (!entry.is_object()) where.fail("an object entry must be a JSON object, got " + jsonTypeName(entry));
    if (!entry.contains("id")) where.fail("missing \"id\"");
    const std::string id = idText(entry["id"], where);
    if (id.starts_with('/')) where.fail("an id may not start with \"/\", which names an object of the scene");
    where.object.clear();
    where.entry = &entry;
    where.entryId = id;
    for (auto& [key, value] : entry.items())
      if (!kObjectKeys.count(key)) where.fail("unknown key '" + key + "'");
    std::string parent;
    if (entry.contains("parent") && !entry["parent"].is_null()) parent = idText(entry["parent"], where);
    if (entry.contains("template")) return parseCopy(entry, id, parent, where, out);
    if (entry.contains("overrides")) where.fail("\"overrides\" belongs to a template copy");
    ObjectDesc o;
    o.id = id;
    o.file = file_;
    o.localId = id;
    o.name = "GameObject";
    o.parent = parent;
    applyPlacement(o, entry, where);
    if (entry.contains("components")) {
      Json& comps = entry["components"];
      if (!comps.is_array()) where.fail("\"components\" must be an array");
      for (Json& c : comps) o.components.push_back(readComponent(c, where, templates_.styles()));
    }
    // Comes after the components, so their own fields and styles win over the object's style.
    if (entry.contains("style")) applyObjectStyle(templates_.styles(), entry["style"], o, where);
    addUnique(std::move(o), where, out);
  }

  void parseCopy(const Json& entry, const std::string& id, const std::string& parent, Where where,
                 std::vector<ObjectDesc>& out) {
    if (!entry["template"].is_string()) where.fail("\"template\" must be a template name");
    if (entry.contains("components")) where.fail("a template copy takes \"overrides\", not \"components\"");
    std::shared_ptr<const Template> tmpl;
    try {
      tmpl = templates_.get(entry["template"].get<std::string>());
    } catch (const SceneError& e) {
      where.fail(e.what());
    }
    // For a copy "w1" of a template with root "wall" and child "lamp", the objects become "w1" and
    // "w1/lamp", and the lamp's parent "wall" becomes "w1". "w1/wall" stays as an alias, so a
    // reference to "wall" inside the template still resolves.
    const std::string prefix = id + "/";
    const std::string& rootLocal = tmpl->objects.front().id;
    std::vector<ObjectDesc> copy;
    for (const ObjectDesc& src : tmpl->objects) {
      ObjectDesc o = src;
      const bool isRoot = &src == &tmpl->objects.front();
      o.id = isRoot ? id : prefix + src.id;
      for (std::string& alias : o.aliases) alias = prefix + alias;
      if (isRoot) o.aliases.push_back(prefix + src.id);  // the template's own name for its root
      // Prefixes nest from the outside in: an object from an inner copy "door" has scope "door/"
      // in the template and "w1/door/" here, so its plain ids still find their neighbours.
      o.scope = prefix + src.scope;
      o.parent = isRoot ? parent : (src.parent == rootLocal ? id : prefix + src.parent);
      // Scopes of overridden fields move along too, or values set in the template's file would
      // look for their ids in the file that makes the copy.
      for (ComponentDesc& c : o.components)
        for (auto& [field, scope] : c.fieldScopes) scope = prefix + scope;
      copy.push_back(std::move(o));
    }
    // The order sets who wins: the entry's placement changes only the root, then the style goes
    // over the template's values, and the overrides have the last word, on the root as well.
    applyPlacement(copy.front(), entry, where);
    if (entry.contains("style")) applyCopyStyle(templates_.styles(), entry["style"], copy, where);
    if (entry.contains("overrides")) applyOverrides(entry["overrides"], rootLocal, copy, where);
    for (ObjectDesc& o : copy) addUnique(std::move(o), where, out);
  }

  // Overrides are keyed by the template's own object ids; references in them are in this file.
  void applyOverrides(const Json& overrides, const std::string& rootLocal, std::vector<ObjectDesc>& copy, Where where) {
    if (!overrides.is_object()) where.fail("\"overrides\" must be an object keyed by the template's object ids");
    const std::string& copyId = copy.front().id;
    for (auto& [local, change] : overrides.items()) {
      // Keys match ids, not aliases: in copy "w1", "lamp" is sought as "w1/lamp" and a nested
      // "door/handle" as "w1/door/handle", while the root's local id stands for "w1" itself.
      const std::string target = local == rootLocal ? copyId : copyId + "/" + local;
      auto it = std::find_if(copy.begin(), copy.end(), [&](const ObjectDesc& o) { return o.id == target; });
      Where inner = where;
      inner.object += " override '" + local + "'";
      if (it == copy.end()) inner.fail("the template has no object with this id");
      if (!change.is_object()) inner.fail("an override must be an object");
      for (auto& [key, value] : change.items())
        if (!kOverrideKeys.count(key)) inner.fail("unknown override key '" + key + "'");
      applyPlacement(*it, change, inner);
      // The style goes first, so component values given in the same override win over it.
      if (change.contains("style")) applyObjectStyle(templates_.styles(), change["style"], *it, inner, true);
      if (change.contains("components")) applyComponentOverrides(*it, change["components"], scopeOfThisFile_, inner);
    }
  }

  void addUnique(ObjectDesc o, const Where& where, std::vector<ObjectDesc>& out) {
    // Ids made by copies are recorded too: an entry with the id "w1/lamp" clashes with the lamp of
    // copy "w1", and another entry may name "w1/lamp" as its parent.
    if (!ids_.insert(o.id).second) where.fail("the id '" + o.id + "' is used twice");
    out.push_back(std::move(o));
  }

  void checkParents(const std::vector<ObjectDesc>& objects) {
    for (const ObjectDesc& o : objects) {
      if (o.parent.empty()) continue;
      Where where{file_, "'" + o.name + "' (id " + o.id + ")"};
      if (!ids_.count(o.parent)) where.fail("\"parent\" names no object of this file: '" + o.parent + "'");
      if (o.parent == o.id) where.fail("an object cannot be its own parent");
    }
    // A parent chain that loops back would never reach a root.
    std::unordered_map<std::string, std::string> parentOf;
    for (const ObjectDesc& o : objects) parentOf[o.id] = o.parent;
    for (const ObjectDesc& o : objects) {
      std::string at = o.parent;
      for (std::size_t steps = 0; !at.empty(); ++steps) {
        // The id test catches a loop through the object itself, the step limit one further up. If
        // C has parent A, and A and B are each other's parent, a walk from C never returns to C;
        // with three objects it fails at step 4. A chain without a loop has at most n - 1
        // ancestors, so it stays under the limit.
        if (steps > objects.size() || at == o.id)
          Where{file_, "'" + o.name + "' (id " + o.id + ")"}.fail("the parent chain loops");
        at = parentOf[at];
      }
    }
  }

  const std::string& file_;
  TemplateLibrary& templates_;
  std::unordered_set<std::string> ids_;
  const std::string scopeOfThisFile_;  // overrides resolve references among this file's own ids
};

}  // namespace

std::shared_ptr<Template> parseObjectFile(const std::string& text, const std::string& fileName,
                                          TemplateLibrary& templates) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {  // syntax, and numbers too large for a double
    throw SceneError(fileName + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) throw SceneError(fileName + ": the file must hold a JSON object with \"objects\"");
  for (auto& [key, value] : doc.items())
    if (key != "objects" && key != "name" && key != "comment")
      throw SceneError(fileName + ": unknown top-level key '" + key + "'");
  if (!doc.contains("objects")) throw SceneError(fileName + ": missing \"objects\"");
  auto result = std::make_shared<Template>();
  result->file = fileName;
  // An empty list is accepted here; TemplateLibrary::get is what refuses a template without
  // objects.
  Parser(fileName, templates).parseList(doc["objects"], result->objects);
  return result;
}

// ---- templates ------------------------------------------------------------------------------

namespace {
std::string lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // outside ASCII can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

namespace {
constexpr std::string_view kLevelsPrefix = "levels/";

// The file of `wanted` (lower case, no extension) among the JSON files under `dir`.
std::string findUnder(const std::string& dir, const std::string& wanted) {
  std::error_code ec;
  // With an error code, a directory that cannot be opened gives an empty walk, and so an empty
  // result instead of an exception.
  for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    // Props/Wall.json becomes "Props/Wall", with forward slashes on all platforms, and matches
    // "props/wall". If two files differ only in case, the first one the walk meets is taken, and
    // its order is unspecified.
    std::string rel = fs::relative(entry.path(), dir, ec).replace_extension().generic_string();
    if (lower(rel) == wanted) return entry.path().string();
  }
  return {};
}
}  // namespace

std::string TemplateLibrary::pathOf(const std::string& name) const {
  // Such names count as not found, which keeps lookups relative to the library's directories. The
  // test is for two dots anywhere, so "a..b" is refused too.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
  const std::string wanted = lower(name);
  if (!levelsDir_.empty() && wanted.starts_with(kLevelsPrefix))
    return findUnder(levelsDir_, wanted.substr(kLevelsPrefix.size()));
  return findUnder(dir_, wanted);
}

bool TemplateLibrary::exists(const std::string& name) const { return !pathOf(name).empty(); }

// The next get reads the file again. Holders of the old Template keep it, and cached templates
// that contain copies of it are not refreshed, since parseCopy copied its descriptions into them.
void TemplateLibrary::forget(const std::string& name) { cache_.erase(lower(name)); }

std::shared_ptr<const Template> TemplateLibrary::get(const std::string& name) {
  const std::string key = lower(name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const std::string path = pathOf(name);
  const bool level = !levelsDir_.empty() && key.starts_with(kLevelsPrefix);
  if (path.empty()) throw SceneError("no template named '" + name + "' under " + (level ? levelsDir_ : dir_));
  // If A copies B and B copies A, loading_ holds a and b when A is asked for again. The cache
  // cannot answer that request, as a template is stored only once it is complete.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end())
    throw SceneError("template '" + name + "' contains a copy of itself");
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  loading_.push_back(key);
  std::shared_ptr<Template> tmpl;
  try {
    tmpl = parseObjectFile(buffer.str(), (level ? "levels/" : "templates/") + fs::path(path).filename().string(), *this);
  } catch (...) {
    // A key left behind would make the next get of this template report a copy of itself instead
    // of the real error.
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  if (tmpl->objects.empty()) throw SceneError("template '" + name + "' has no objects");
  // The first object needs no test: if it had a parent too, all objects would, and checkParents
  // would have refused the loop. parseCopy relies on this when it takes the first object as the
  // root.
  for (std::size_t i = 1; i < tmpl->objects.size(); ++i)
    if (tmpl->objects[i].parent.empty())
      throw SceneError(tmpl->file + ": object '" + tmpl->objects[i].name +
                       "': a template has one root, its first object; every other object needs a parent");
  tmpl->setIdentity(fs::path(path).stem().string(), path);
  const fs::path root = level ? levelsDir_ : dir_;
  std::error_code ec;
  // Follows the case of the files, not of the request: "props/WALL" with Props/Wall.json gives
  // "Props/Wall", and a level gets "levels/" in front.
  tmpl->libraryName = (level ? std::string(kLevelsPrefix) : std::string()) +
                      fs::relative(path, root, ec).replace_extension().generic_string();
  // Stored under the lower-case key, so all spellings share one Template, and only after the
  // checks, so a file that failed is read again next time.
  cache_[key] = tmpl;
  return tmpl;
}

}  // namespace engine
