/*
 * Answers questions about a scene from its file on disk, without building its objects: which
 * templates its entries copy, and which components of a given type it describes. Both functions
 * find and read the file through one helper, which throws SceneError when the scene is unknown or
 * the file unreadable. The first looks at the raw JSON and so sees copies as written, while the
 * second parses fully and so sees copies already expanded.
 */
#include "engine/SceneOutline.h"

#include <filesystem>

#include "SceneFile.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"

namespace engine {

namespace {

// The text of a scene's file and the file's name.
std::pair<std::string, std::string> sceneText(Engine& engine, std::string_view scene) {
  const auto path = engine.scenePath(scene);
  if (!path) throw SceneError("there is no scene named '" + std::string(scene) + "'");
  std::string text;
  const std::string file = std::filesystem::path(*path).filename().string();
  if (!readWholeFile(*path, text)) throw SceneError(file + ": cannot be read");
  return {std::move(text), file};
}

}  // namespace

// One name per copying entry, in file order: a template copied twice appears twice, and templates
// used inside those templates are not listed.
std::vector<std::string> templatesCopiedBy(Engine& engine, std::string_view scene) {
  const auto [text, file] = sceneText(engine, scene);
  const Json doc = Json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(file + ": not a scene file");
  std::vector<std::string> out;
  for (const Json& entry : doc["objects"])
    if (entry.is_object() && entry.contains("template") && entry["template"].is_string())
      out.push_back(entry["template"].get<std::string>());
  return out;
}

// Derived types match too, through isA, and an object with two matching components gives two
// results.
std::vector<OutlinedComponent> outlineComponents(Engine& engine, std::string_view scene, std::string_view type) {
  const TypeInfo* wanted = TypeRegistry::instance().find(type);
  if (!wanted) throw SceneError("unknown component type '" + std::string(type) + "'");
  const auto [text, file] = sceneText(engine, scene);
  const auto parsed = parseObjectFile(text, file, engine.templates());
  std::vector<OutlinedComponent> out;
  for (const ObjectDesc& o : parsed->objects)
    for (const ComponentDesc& c : o.components)
      if (const TypeInfo* t = TypeRegistry::instance().find(c.type); t && t->isA(*wanted))
        out.push_back({o.id, o.name, c.fields});
  return out;
}

}  // namespace engine
