/*
 * Turns object descriptions into GameObjects with filled-in components, and live object trees back
 * into descriptions. build runs in passes over one list: create the objects and index their ids,
 * link parents, attach components, then read fields. Fields are read through a context that
 * decides what a reference means: BuildContext looks ids up in the list, LiveReader looks in the
 * running engine. describeLiveTree goes the other way and yields descriptions of the kind build
 * takes. A FieldError raised while build reads a field is rethrown as a SceneError that names the
 * object, component and field.
 */
#include "SceneBuilder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/ObjectPath.h"

namespace engine {

// Rethrown as FieldError because that is what build catches to add the object, component and field
// to the message.
std::shared_ptr<const Template> resolveTemplateField(Engine& engine, const std::string& name) {
  try {
    return engine.templates().get(name);
  } catch (const SceneError& e) {
    throw FieldError(e.what());
  }
}

std::shared_ptr<const Asset> resolveAssetField(Engine& engine, std::string_view kind, const std::string& path) {
  try {
    return engine.assets().load(kind, path);
  } catch (const AssetError& e) {
    throw FieldError(e.what());
  }
}

namespace {

class BuildContext : public EngineReadContext {
 public:
  BuildContext(Engine& engine, const std::unordered_map<std::string, GameObject*>& ids, bool fromFile,
               bool withoutScene)
      : EngineReadContext(engine), ids_(ids), fromFile_(fromFile), withoutScene_(withoutScene) {}
  // Prefix for plain ids. build sets it before each field read, since a value left from the
  // previous field could look the id up in the wrong copy.
  std::string scope;
  bool readsFile() const override { return fromFile_; }

  GameObject* resolveObject(const Json& v) override {
    if (v.is_null()) return nullptr;
    // Tested before the general object case, which would take {"template": ...} for a live
    // reference and refuse it.
    if (v.is_object() && v.contains("template")) {
      if (!v["template"].is_string()) throw FieldError("\"template\" must be a template name");
      try {
        return &engine_.prototype(v["template"].get<std::string>());
      } catch (const SceneError& e) {
        throw FieldError(e.what());
      }
    }
    if (v.is_object()) {
      GameObject* live = resolveLiveReference(engine_, v);
      if (!live) throw FieldError("reference to an object that does not exist: " + dumpJson(v));
      return live;
    }
    std::string id;
    if (v.is_string()) id = v.get<std::string>();
    else if (v.is_number_integer()) id = std::to_string(v.get<long long>());
    else throwExpected("an object id", v);
    // "/id" names an object of the scene from inside a copy (a level's clock naming the HUD's timer).
    const bool ofScene = id.starts_with('/');
    // With scope "w1/", the id "lamp" is looked up as "w1/lamp", while "/hud/timer" is looked up
    // as "hud/timer" whatever the scope. An integer 7 has become "7" by now, as idText does for
    // declared ids.
    auto it = ids_.find(ofScene ? id.substr(1) : scope + id);
    if (it != ids_.end()) return it->second;
    // Only a scene reference may stay empty; a plain id that is not found is still refused.
    if (ofScene && withoutScene_) return nullptr;
    throw FieldError("dangling reference: no object with id '" + id + "'" + (ofScene ? " in the scene" : ""));
  }

 private:
  const std::unordered_map<std::string, GameObject*>& ids_;
  bool fromFile_;
  bool withoutScene_;
};

}  // namespace

std::vector<std::unique_ptr<GameObject>> SceneBuilder::build(const std::vector<ObjectDesc>& objects) {
  std::vector<std::unique_ptr<GameObject>> built;
  std::unordered_map<std::string, GameObject*> ids;
  // The map keeps raw pointers, which stay valid because moving a unique_ptr into the list does
  // not move its GameObject.
  for (const ObjectDesc& d : objects) {
    auto o = std::make_unique<GameObject>(engine_, d.name);
    o->setTag(d.tag);
    o->activeSelf_ = d.active;
    o->transform().setLocalPosition(d.position);
    o->transform().setLocalRotation(d.rotation);
    o->transform().setLocalScale(d.scale);
    if (asScene_) o->sceneId_ = d.id;
    ids[d.id] = o.get();
    for (const std::string& alias : d.aliases) ids[alias] = o.get();
    built.push_back(std::move(o));
  }
  // Linked once all objects exist, so a child may come before its parent in the list. An unknown
  // parent would throw std::out_of_range here; for parsed files checkParents has already refused
  // it with a readable message.
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (!objects[i].parent.empty()) built[i]->transform().setParent(&ids.at(objects[i].parent)->transform(), false);

  // Every component exists before any field is read, so references may point forward in the file.
  std::vector<std::vector<Component*>> made(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ObjectDesc& d = objects[i];
    for (const ComponentDesc& cd : d.components) {
      const TypeInfo* type = TypeRegistry::instance().find(cd.type);
      if (!type || !type->factory)
        throw SceneError(fileName_ + ": object '" + d.name + "' (id " + d.id + "), component '" + cd.type +
                         "': unknown component type");
      Component* c = built[i]->attach(type->factory(), *type);
      c->enabled_ = cd.enabled;
      // made[i][k] belongs to objects[i].components[k]; the field pass relies on these matching
      // indexes.
      made[i].push_back(c);
    }
  }
  BuildContext ctx(engine_, ids, fromFile_, withoutScene_);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ObjectDesc& d = objects[i];
    for (std::size_t k = 0; k < d.components.size(); ++k) {
      const ComponentDesc& cd = d.components[k];
      Component* c = made[i][k];
      const TypeInfo& type = c->type();
      auto where = [&](const std::string& field) {
        return fileName_ + ": object '" + d.name + "' (id " + d.id + "), component '" + cd.type + "'" +
               (field.empty() ? "" : ", field '" + field + "'") + ": ";
      };
      for (auto& [field, value] : cd.fields.items()) {
        const FieldInfo* info = type.findField(field);
        if (!info) throw SceneError(where(field) + "unknown field of " + type.name);
        // An overridden field carries the scope of the file that set it, so its ids are looked up
        // there instead of in the object's own scope.
        auto scope = cd.fieldScopes.find(field);
        ctx.scope = scope != cd.fieldScopes.end() ? scope->second : d.scope;
        try {
          info->codec->read(value, info->address(c), ctx);
        } catch (const FieldError& e) {
          // The description records which fields came from a style but not from which one, so all
          // are listed: styles sand and worn give "(a value of style 'sand' or 'worn')".
          std::string from;
          if (std::find(cd.styleFields.begin(), cd.styleFields.end(), field) != cd.styleFields.end())
            for (const std::string& style : cd.styles) from += (from.empty() ? " (a value of style '" : " or '") + style + "'";
          throw SceneError(where(field) + e.what() + (from.empty() ? "" : from + ")"));
        }
      }
    }
  }
  return built;
}

// ---- copies of live objects -----------------------------------------------------------------

Json liveReference(const GameObject* object) {
  if (!object) return nullptr;
  return Json{{"$live", object->instanceId()}, {"path", object->path()}};
}

GameObject* LiveReader::resolveObject(const Json& v) {
  if (v.is_null()) return nullptr;
  GameObject* o = v.is_string() ? findByUniquePath(engine_, v.get<std::string>()) : resolveLiveReference(engine_, v);
  if (!o) throw FieldError("no object at " + dumpJson(v));
  return o;
}

void setLiveField(Engine& engine, Component& component, const FieldInfo& field, const Json& value) {
  LiveReader reader(engine);
  field.codec->read(value, field.address(&component), reader);
}

// An integer "$live" decides alone: if no object has that id the path is not tried. A signed value
// is checked before the cast, so -1 gives null and not a huge unsigned id.
GameObject* resolveLiveReference(Engine& engine, const Json& v) {
  if (v.contains("$live") && v["$live"].is_number_unsigned()) return engine.findByInstanceId(v["$live"].get<std::uint64_t>());
  if (v.contains("$live") && v["$live"].is_number_integer()) {
    const auto id = v["$live"].get<long long>();
    return id > 0 ? engine.findByInstanceId(static_cast<std::uint64_t>(id)) : nullptr;
  }
  if (v.contains("path") && v["path"].is_string()) return engine.findByPath(v["path"].get<std::string>());
  return nullptr;
}

namespace {

class CopyWriter : public WriteContext {
 public:
  explicit CopyWriter(const std::unordered_map<const GameObject*, std::string>& local) : local_(local) {}
  Json objectRef(const GameObject* object) override {
    if (!object) return nullptr;
    if (auto it = local_.find(object); it != local_.end()) return it->second;
    return liveReference(object);
  }

 private:
  const std::unordered_map<const GameObject*, std::string>& local_;
};

}  // namespace

std::vector<ObjectDesc> describeLiveTree(GameObject& root) {
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    const auto& kids = o->transform().children();
    // Pushed in reverse so that the first child is popped first: parents precede their children
    // and siblings keep their order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  std::unordered_map<const GameObject*, std::string> local;
  // All ids are given before any field is written, so a reference to an object later in the tree
  // still becomes its index, such as "2".
  for (std::size_t i = 0; i < tree.size(); ++i) local[tree[i]] = std::to_string(i);
  CopyWriter writer(local);
  std::vector<ObjectDesc> out;
  for (GameObject* o : tree) {
    ObjectDesc d;
    d.id = local[o];
    d.name = o->name();
    d.tag = o->tag();
    d.active = o->activeSelf();
    // The root is described without a parent even if it has one in the scene; the other objects'
    // parents were visited and have ids.
    d.parent = o == &root ? "" : local[&o->transform().parent()->gameObject()];
    d.position = o->transform().localPosition();
    d.rotation = o->transform().localRotation();
    d.scale = o->transform().localScale();
    for (auto& c : o->components()) {
      if (c->isDestroyPending()) continue;
      ComponentDesc cd;
      cd.type = c->type().name;
      cd.enabled = c->enabled();
      for (const FieldInfo* f : c->type().allFields()) cd.fields[f->name] = f->codec->write(f->address(c.get()), writer);
      d.components.push_back(std::move(cd));
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace engine
