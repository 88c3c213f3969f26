#include "engine/SceneOutline.h"

#include <filesystem>

#include "SceneFile.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"

namespace engine {

std::vector<OutlinedComponent> outlineComponents(Engine& engine, std::string_view scene, std::string_view type) {
  const auto path = engine.scenePath(scene);
  if (!path) throw SceneError("there is no scene named '" + std::string(scene) + "'");
  const TypeInfo* wanted = TypeRegistry::instance().find(type);
  if (!wanted) throw SceneError("unknown component type '" + std::string(type) + "'");
  std::string text;
  const std::string file = std::filesystem::path(*path).filename().string();
  if (!readWholeFile(*path, text)) throw SceneError(file + ": cannot be read");
  const auto parsed = parseObjectFile(text, file, engine.templates());
  std::vector<OutlinedComponent> out;
  for (const ObjectDesc& o : parsed->objects)
    for (const ComponentDesc& c : o.components)
      if (const TypeInfo* t = TypeRegistry::instance().find(c.type); t && t->isA(*wanted))
        out.push_back({o.id, o.name, c.fields});
  return out;
}

}  // namespace engine
