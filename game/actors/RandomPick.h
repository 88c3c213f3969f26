#pragma once
// A uniform pick among a launcher's or spawner's templates and points.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace torvane {

// What the entry of `list` at a random index 0 … size − 1 points at (a template or a scene
// object); a list with nothing usable in it is a set-up fault of the scene, named by `what`.
template <class List>
auto& pickOne(engine::Engine& engine, const List& list, const char* what) {
  if (list.empty()) throw engine::NullReference(std::string("no ") + what + " to pick from");
  const auto& picked = list[static_cast<std::size_t>(engine.random().range(0, static_cast<int>(list.size())))];
  if (!picked) throw engine::NullReference(std::string("one of the ") + what + " is missing");
  return *picked;
}

// A launcher's shot: a copy of one of `templates` at one of `points`, with no rotation (both
// picked at random).
inline engine::GameObject& launchCopy(engine::Engine& engine,
                                      const std::vector<std::shared_ptr<const engine::Template>>& templates,
                                      const std::vector<engine::Ref<engine::Transform>>& points, const char* what) {
  const engine::Template& tmpl = pickOne(engine, templates, what);
  const engine::Transform& point = pickOne(engine, points, "launch points");
  engine::GameObject* copy = engine.instantiate(tmpl, point.position(), engine::Quat{1, 0, 0, 0});
  if (!copy) throw engine::NullReference(std::string("one of the ") + what + " could not be copied");
  return *copy;
}

}  // namespace torvane
