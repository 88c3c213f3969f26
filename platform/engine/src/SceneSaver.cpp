#include "engine/SceneSaver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <unordered_map>

#include "SceneBuilder.h"
#include "SceneFile.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FieldCodec.h"
#include "engine/SceneWriter.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

const char* const kPlacementKeys[] = {"name", "tag", "active", "position", "rotation", "scale"};

bool isLevelName(const std::string& name) {
  return name.size() > 7 && std::equal(name.begin(), name.begin() + 7, "levels/",
                                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string idOf(const Json& entry) {
  if (!entry.contains("id")) return {};
  const Json& id = entry["id"];
  return id.is_string() ? id.get<std::string>() : id.is_number_integer() ? std::to_string(id.get<long long>()) : "";
}

// Numbers as a person types them: floats carried through `float` lose their tail (0.6, not
// 0.6000000238), angles come out whole where they are.
void tidy(Json& v) {
  if (v.is_number_float()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v.get<double>());
    const double rounded = std::strtod(text, nullptr);
    v = rounded == 0 ? 0.0 : rounded;
    if (std::floor(rounded) == rounded && std::fabs(rounded) < 1e9) v = static_cast<long long>(rounded);
  } else if (v.is_structured()) {
    for (Json& part : v) tidy(part);
  }
}

// A value as a file may hold it: the parts of value records that the game keeps as it runs left out.
Json authoredPart(const Json& value, const FieldCodec& codec) {
  if (value.is_array() && codec.element()) {
    Json out = Json::array();
    for (const Json& part : value) out.push_back(authoredPart(part, *codec.element()));
    return out;
  }
  const RecordInfo* record = codec.record();
  if (!record || !value.is_object()) return value;
  Json out = Json::object();
  for (const FieldInfo& f : record->fields)
    if (f.use == FieldUse::Authored && value.contains(f.name)) out[f.name] = authoredPart(value[f.name], *f.codec);
  return out;
}

// One file of the scene's: the scene itself, a level file or a shared template.
struct FileDoc {
  std::string path;
  std::string name;       // relative to content/
  Json doc;
  std::string prefix;     // how the scene's ids of this file's objects start ("level1/")
  std::string rootLocal;  // this file's id of its root object (a template's first)
  std::string templateName;  // what the copy names it by ("levels/Level1"); empty for the scene
  bool editable = false;  // the scene and level files; shared templates are never rewritten
  bool changed = false;
};

// Writes references as the file at hand names them: its own objects by their ids, the scene's as
// "/id", templates' prototypes as {"template": name}.
class FileRefWriter : public WriteContext {
 public:
  FileRefWriter(const Engine& engine, const FileDoc& file) : engine_(engine), file_(file) {}
  Json objectRef(const GameObject* object) override {
    if (!object) return nullptr;
    if (std::string name = engine_.prototypeName(*object); !name.empty()) return Json{{"template", name}};
    const std::string& id = object->sceneId();
    if (id.empty()) {
      unsaved = object->path();
      return Json{{"made as the game ran", object->path()}};
    }
    if (file_.prefix.empty()) return id;
    if (id + "/" == file_.prefix) return file_.rootLocal;
    if (id.starts_with(file_.prefix)) return id.substr(file_.prefix.size());
    return "/" + id;
  }
  std::string unsaved;  // the path of an object a value names that no file has

 private:
  const Engine& engine_;
  const FileDoc& file_;
};

// Where in one file an object of the scene is described: its own entry there, or a copy's entry
// and the key of the copied object in the copy's overrides.
struct Place {
  FileDoc* file;
  Json* entry;
  std::string overrideKey;  // empty for a file's own object
  bool copyRoot = false;    // the copy's root: its placement may stand on the entry itself

  Json* overrideOf() const {
    if (!entry->contains("overrides") || !(*entry)["overrides"].contains(overrideKey)) return nullptr;
    return &(*entry)["overrides"][overrideKey];
  }
  Json& ensureOverride() const { return (*entry)["overrides"][overrideKey]; }

  // The `nth` component of `type` on a file's own object.
  Json* ownComponent(const std::string& type, int nth) const {
    if (!entry->contains("components")) return nullptr;
    for (Json& c : (*entry)["components"])
      if (c.value("type", "") == type && nth-- == 0) return &c;
    return nullptr;
  }

  bool setsPlacement(const std::string& key) const {
    if (overrideKey.empty() || copyRoot)
      if (entry->contains(key)) return true;
    const Json* o = overrideKey.empty() ? nullptr : overrideOf();
    return o && o->contains(key);
  }

  bool setsField(const std::string& type, int nth, const std::string& field) const {
    if (overrideKey.empty()) {
      const Json* c = ownComponent(type, nth);
      return c && c->contains("fields") && (*c)["fields"].contains(field);
    }
    const Json* o = overrideOf();
    return nth == 0 && o && o->contains("components") && (*o)["components"].contains(type) &&
           (*o)["components"][type].contains(field);
  }

  void writePlacement(const std::string& key, const Json& value) const {
    if (overrideKey.empty() || (copyRoot && !setsOverridePlacement(key))) (*entry)[key] = value;
    else ensureOverride()[key] = value;
    file->changed = true;
  }

  // False when the file cannot hold the value there (a second component of a type in a copy).
  bool writeField(const std::string& type, int nth, const std::string& field, const Json& value) const {
    if (overrideKey.empty()) {
      Json* c = ownComponent(type, nth);
      if (!c) return false;
      (*c)["fields"][field] = value;
    } else {
      if (nth != 0) return false;
      ensureOverride()["components"][type][field] = value;
    }
    file->changed = true;
    return true;
  }

 private:
  bool setsOverridePlacement(const std::string& key) const {
    const Json* o = overrideOf();
    return o && o->contains(key);
  }
};

class Saver {
 public:
  explicit Saver(Engine& engine) : engine_(engine) {}

  SaveReport save() {
    SaveReport report;
    const auto path = engine_.scenePath(engine_.activeSceneName());
    if (!path) return failed(report, "no scene is loaded");
    FileDoc& scene = open(*path, "scenes/" + fs::path(*path).filename().string(), "", true);
    if (!scene.doc.is_object() || !scene.doc.contains("objects")) return failed(report, scene.name + ": cannot be read");
    std::vector<std::unique_ptr<GameObject>> fresh;
    std::vector<ObjectDesc> descs;
    try {
      std::string text;
      readWholeFile(*path, text);
      descs = parseObjectFile(text, scene.name, engine_.templates())->objects;
      fresh = SceneBuilder(engine_, scene.name).asScene().build(descs);
    } catch (const SceneError& e) {
      return failed(report, e.what());
    }
    std::unordered_map<std::string, GameObject*> live;
    for (GameObject* o : engine_.objects())
      if (!o->sceneId().empty() && !o->isDestroyPending()) live[o->sceneId()] = o;
    for (std::size_t i = 0; i < descs.size(); ++i)
      if (auto it = live.find(descs[i].id); it != live.end()) compare(scene, descs[i].id, *fresh[i], *it->second, report);
    return write(report);
  }

 private:
  SaveReport& failed(SaveReport& report, std::string why) {
    report.ok = false;
    report.error = std::move(why);
    return report;
  }

  FileDoc& open(const std::string& path, const std::string& name, const std::string& prefix, bool editable) {
    for (FileDoc& f : files_)
      if (f.path == path && f.prefix == prefix) return f;
    FileDoc& f = files_.emplace_back();
    f.path = path;
    f.name = name;
    f.prefix = prefix;
    f.editable = editable;
    std::string text;
    if (readWholeFile(path, text)) f.doc = Json::parse(text, nullptr, false);
    if (f.doc.is_object() && f.doc.contains("objects") && f.doc["objects"].is_array() && !f.doc["objects"].empty())
      f.rootLocal = idOf(f.doc["objects"][0]);
    return f;
  }

  // The places that describe the object of `file` with id `id`, outermost first.
  void placesOf(FileDoc& file, const std::string& id, std::vector<Place>& out) {
    if (!file.doc.is_object() || !file.doc["objects"].is_array()) return;
    for (Json& entry : file.doc["objects"]) {
      const std::string own = idOf(entry);
      const bool exact = own == id;
      if (own.empty() || (!exact && !id.starts_with(own + "/"))) continue;
      if (!entry.contains("template")) {
        if (exact) out.push_back(Place{&file, &entry, {}, false});
        if (exact) return;
        continue;
      }
      const std::string name = entry["template"].get<std::string>();
      std::shared_ptr<const Template> tmpl;
      try {
        tmpl = engine_.templates().get(name);
      } catch (const SceneError&) {
        return;
      }
      const std::string local = exact ? tmpl->objects.front().id : id.substr(own.size() + 1);
      out.push_back(Place{&file, &entry, local, exact});
      const bool level = isLevelName(name);
      FileDoc& inner = open(tmpl->path(), (level ? "levels/" : "templates/") + fs::path(tmpl->path()).filename().string(),
                            file.prefix + own + "/", level && file.editable);
      inner.templateName = name;
      placesOf(inner, local, out);
      return;
    }
  }

  // Where a change goes: the outermost editable file that sets it, else the innermost editable one.
  template <class Sets>
  const Place* target(const std::vector<Place>& places, Sets sets) {
    const Place* innermost = nullptr;
    for (const Place& p : places) {
      if (!p.file->editable) break;
      if (sets(p)) return &p;
      innermost = &p;
    }
    return innermost;
  }

  void compare(FileDoc& scene, const std::string& id, GameObject& fresh, GameObject& now, SaveReport& report) {
    std::vector<Place> places;
    placesOf(scene, id, places);
    if (places.empty()) return;
    const Json was = placement(fresh), is = placement(now);
    for (const char* key : kPlacementKeys) {
      if (!engine_.wasEdited(now, key) || was[key] == is[key]) continue;
      const Place* p = target(places, [&](const Place& at) { return at.setsPlacement(key); });
      if (p) p->writePlacement(key, tidied(is[key]));
    }
    std::unordered_map<std::string, int> seen;
    const std::size_t count = std::min(fresh.components().size(), now.components().size());
    for (std::size_t k = 0; k < count; ++k) {
      Component& a = *fresh.components()[k];
      Component& b = *now.components()[k];
      if (&a.type() != &b.type()) break;  // components added or removed as the game ran
      const int nth = seen[a.type().name]++;
      for (const FieldInfo* f : a.type().allFields()) {
        if (f->use != FieldUse::Authored || !engine_.wasEdited(b, f->name)) continue;
        compareField(places, now, a, b, *f, nth, report);
      }
    }
  }

  void compareField(const std::vector<Place>& places, GameObject& object, Component& fresh, Component& now,
                    const FieldInfo& f, int nth, SaveReport& report) {
    const std::string& type = now.type().name;
    const Place* p = target(places, [&](const Place& at) { return at.setsField(type, nth, f.name); });
    if (!p) return;
    FileRefWriter refs(engine_, *p->file);
    const Json was = authoredPart(f.codec->write(f.address(&fresh), refs), *f.codec);
    const Json is = authoredPart(f.codec->write(f.address(&now), refs), *f.codec);
    if (was == is) return;
    const std::string where = object.path() + ", component '" + type + "', field '" + f.name + "'";
    if (!refs.unsaved.empty()) {
      report.problems.push_back(where + ": names '" + refs.unsaved + "', made as the game ran; left as it was");
      return;
    }
    if (!p->writeField(type, nth, f.name, tidied(is)))
      report.problems.push_back(where + ": a copy's overrides reach only the first component of a type; left as it was");
  }

  static Json tidied(Json v) {
    tidy(v);
    return v;
  }

  static Json placement(GameObject& o) {
    const Transform& t = o.transform();
    const Vec3 p = t.localPosition(), s = t.localScale(), r = t.localEulerAngles();
    return {{"name", o.name()},
            {"tag", o.tag()},
            {"active", o.activeSelf()},
            {"position", {p.x, p.y, p.z}},
            {"scale", {s.x, s.y, s.z}},
            {"rotation", {r.x, r.y, r.z}}};
  }

  // Every changed file is made and read back before any is written, so that a text the engine
  // would refuse writes nothing; level files go before the scene that copies them.
  SaveReport& write(SaveReport& report) {
    std::vector<std::pair<FileDoc*, std::string>> texts;
    for (FileDoc& f : files_) {
      if (!f.changed) continue;
      std::string text = formatObjectFile(engine_, f.doc);
      try {
        parseObjectFile(text, f.name, engine_.templates());
      } catch (const SceneError& e) {
        return failed(report, e.what());
      }
      if (&f == &files_.front()) texts.emplace_back(&f, std::move(text));
      else texts.insert(texts.begin(), {&f, std::move(text)});
    }
    for (auto& [file, text] : texts) {
      if (const WriteResult written = writeFileAtomically(file->path, text); !written.ok) return failed(report, written.error);
      report.written.push_back(file->name);
      if (!file->templateName.empty()) engine_.templates().forget(file->templateName);
    }
    return report;
  }

  Engine& engine_;
  std::list<FileDoc> files_;  // stable addresses; the scene first
};

}  // namespace

SaveReport saveActiveScene(Engine& engine) { return Saver(engine).save(); }

}  // namespace engine
