/*
 * Turns objects into slash-separated paths and finds objects by such paths. Siblings that share a
 * name are told apart by "#k", counted from zero in sibling order; writer and reader must keep the
 * same counting. A path may also start with "@id", which jumps straight to an instance and
 * continues among its children. uniquePath works out one path on demand, while UniquePaths
 * prepares the segments of all objects first and caches the paths it joins from them.
 */
#include "engine/ObjectPath.h"

#include <charconv>
#include <optional>
#include <vector>

#include "engine/Engine.h"

namespace engine {

namespace {

std::optional<std::uint64_t> number(std::string_view digits) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The digits must fill the whole text: "", "12a" and a value too large for 64 bits all give no
  // number.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

struct Segment {
  std::string_view name;
  std::optional<std::uint64_t> index;  // "#k"
};

Segment parse(std::string_view text) {
  // The last '#' counts, so "A#1#0" is the name "A#1" with index 0. "Door#x" has no number after
  // the '#' and stays a plain name.
  const auto hash = text.rfind('#');
  if (hash != std::string_view::npos) {
    if (auto k = number(text.substr(hash + 1))) return {text.substr(0, hash), k};
  }
  return {text, std::nullopt};
}

bool readsAsIndexOrId(std::string_view name) {
  return parse(name).index || (name.size() > 1 && name[0] == '@' && number(name.substr(1)));
}

std::vector<GameObject*> childrenOf(const GameObject& parent) {
  std::vector<GameObject*> out;
  for (Transform* t : parent.transform().children()) out.push_back(&t->gameObject());
  return out;
}

// The object at `path` below one of `siblings`; a name without an index tries each sibling of
// that name in turn.
GameObject* resolve(const std::vector<GameObject*>& siblings, std::string_view path) {
  const auto slash = path.find('/');
  const Segment segment = parse(path.substr(0, slash));
  std::uint64_t seen = 0;
  for (GameObject* o : siblings) {
    if (o->name() != segment.name) continue;
    // Other names were skipped above, so seen counts equal names only: "Lamp#1" passes over the
    // first Lamp and takes the second.
    if (segment.index && seen++ != *segment.index) continue;
    if (slash == std::string_view::npos) return o;
    if (GameObject* deeper = resolve(childrenOf(*o), path.substr(slash + 1))) return deeper;
    // An index picks exactly one sibling, so a failure below it ends the search instead of moving
    // on.
    if (segment.index) return nullptr;
  }
  return nullptr;
}

// An object's name in its parent's path: the `index`-th of `count` siblings of that name.
std::string segmentText(const std::string& name, std::size_t index, std::size_t count) {
  // A lone object really named "Door#2" is written "Door#2#0", which parse splits back into the
  // full name and index 0.
  if (count == 1 && !readsAsIndexOrId(name)) return name;
  return name + "#" + std::to_string(index);
}

std::string segmentOf(const GameObject& object, const std::vector<GameObject*>& siblings) {
  std::size_t index = 0, count = 0;
  for (const GameObject* o : siblings) {
    if (o->name() != object.name()) continue;
    if (o == &object) index = count;
    ++count;
  }
  return segmentText(object.name(), index, count);
}

std::vector<GameObject*> siblingsOf(const Engine& engine, const GameObject& object) {
  const Transform* parent = object.transform().parent();
  return parent ? childrenOf(parent->gameObject()) : engine.rootObjects();
}

}  // namespace

GameObject* findByUniquePath(const Engine& engine, std::string_view path) {
  if (!path.empty() && path[0] == '@') {
    const auto slash = path.find('/');
    // For "@15/Arm" the slash is at 3, so two characters are taken: "15".
    const auto id = number(path.substr(1, slash == std::string_view::npos ? slash : slash - 1));
    GameObject* o = id ? engine.findByInstanceId(*id) : nullptr;
    if (!o || slash == std::string_view::npos) return o;
    return resolve(childrenOf(*o), path.substr(slash + 1));
  }
  return resolve(engine.rootObjects(), path);
}

std::string uniquePath(const Engine& engine, const GameObject& object) {
  std::string path = segmentOf(object, siblingsOf(engine, object));
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = segmentOf(t->gameObject(), siblingsOf(engine, t->gameObject())) + "/" + path;
  return path;
}

// Segments are fixed here, so an instance describes the names and sibling order at the time it was
// built.
UniquePaths::UniquePaths(const Engine& engine) {
  nameSiblings(engine.rootObjects());
  for (GameObject* o : engine.objects()) nameSiblings(childrenOf(*o));
}

void UniquePaths::nameSiblings(const auto& siblings) {
  std::unordered_map<std::string_view, std::size_t> count, seen;
  for (const GameObject* o : siblings) ++count[o->name()];
  for (const GameObject* o : siblings) {
    segments_[o] = segmentText(o->name(), seen[o->name()]++, count[o->name()]);
  }
}

// Recurses up to the root and caches each ancestor's path on the way, so siblings share the work
// done for their parent.
const std::string& UniquePaths::of(const GameObject& object) {
  if (auto it = paths_.find(&object); it != paths_.end()) return it->second;
  const Transform* parent = object.transform().parent();
  std::string path = parent ? of(parent->gameObject()) + "/" + segments_[&object] : segments_[&object];
  return paths_[&object] = std::move(path);
}

}  // namespace engine
