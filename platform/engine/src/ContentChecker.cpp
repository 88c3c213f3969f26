/*
 * Builds the objects of a content file without adopting them into the running engine, then runs
 * the checks of their component types and collects the problems as text. Each component is paired
 * with its description from the file, which supplies the place named in a message. Event lists get
 * a check of their own that compares the built calls with the JSON they came from. Parse and build
 * errors are not turned into problems here; they leave as exceptions.
 */
#include <algorithm>

#include "SceneBuilder.h"
#include "SceneFile.h"
#include "engine/ContentCheck.h"
#include "engine/Engine.h"
#include "engine/EventList.h"

namespace engine {

void CheckContext::fail(std::string_view message) { fail(field_, message); }

// Puts a message together as place, field, lead and text: "door.json, field 'next': no such scene"
// when the lead is empty. Without a field that middle part is left out.
void CheckContext::fail(std::string_view field, std::string_view message) {
  std::string text = where_;
  if (!field.empty()) text += ", field '" + std::string(field) + "'";
  problems_.push_back(text + ": " + lead_ + std::string(message));
}

void checks::sceneName(const std::string& name, CheckContext& ctx) {
  // The lookup ignores letter case, so a name that differs from the scene file only in case
  // passes.
  if (ctx.engine().scenePath(name)) return;
  std::string known;
  for (const std::string& scene : ctx.engine().sceneNames()) known += (known.empty() ? "" : ", ") + scene;
  ctx.fail("there is no scene named '" + name + "' (the scenes: " + known + ")");
}

namespace {

// The event lists of a component, in its fields and its records' fields, with the values the file
// wrote for them (to tell a reference to the scene's objects from a missing one).
class EventListCheck {
 public:
  EventListCheck(CheckContext& ctx, std::string where) : ctx_(ctx), where_(std::move(where)) {}

  // Walks the built fields and the authored JSON side by side, going down into records. The prefix
  // grows on the way: field "onUse" inside record "door" is reported as "door.onUse".
  void fieldsOf(const std::vector<const FieldInfo*>& fields, const void* owner, const Json& authored,
                const std::string& prefix) {
    for (const FieldInfo* f : fields) {
      const Json* written = authored.is_object() && authored.contains(f->name) ? &authored[f->name] : nullptr;
      const void* value = f->address(const_cast<void*>(owner));
      const std::string name = prefix + f->name;
      // Codecs are told apart by address, which relies on codecOf giving the same object for a
      // type each time.
      if (f->codec == &codecOf<EventList>()) {
        calls(*static_cast<const EventList*>(value), written, name);
      } else if (const RecordInfo* record = f->codec->record()) {
        std::vector<const FieldInfo*> inner;
        for (const FieldInfo& g : record->fields) inner.push_back(&g);
        fieldsOf(inner, value, written ? *written : Json(), name + ".");
      }
    }
  }

 private:
  void calls(const EventList& list, const Json* written, const std::string& field) {
    for (std::size_t i = 0; i < list.calls().size(); ++i) {
      const EventCall& call = list.calls()[i];
      ctx_.about(where_, field, "call " + std::to_string(i) + " (" + call.component + "." + call.operation + "): ");
      GameObject* target = call.target.get();
      if (!target) {
        // Outside a scene, a target written as a path from the scene root has nothing to resolve
        // to, so an empty one is no problem there.
        if (!ctx_.inScene() && namesTheScene(written, i)) continue;
        ctx_.fail("it has no target");
        continue;
      }
      Component* c = target->getComponent(call.component);
      const OpInfo* op = c ? c->type().findOp(call.operation) : nullptr;
      if (!op) ctx_.fail("its target '" + target->name() + "' has no " + call.component);
      else if (op->argumentCheck) op->argumentCheck(call.argument, ctx_);
    }
  }

  // Index i must mean the same call in the built list and in the written array.
  static bool namesTheScene(const Json* written, std::size_t i) {
    if (!written || !written->is_array() || i >= written->size()) return false;
    const Json& call = (*written)[i];
    return call.is_object() && call.contains("target") && call["target"].is_string() &&
           call["target"].get<std::string>().starts_with('/');
  }

  CheckContext& ctx_;
  std::string where_;
};

std::string whereOf(const ObjectDesc& d, const ComponentDesc& c) {
  return d.file + ": object '" + d.name + "' (id " + d.localId + "), component '" + c.type + "'";
}

}  // namespace

std::vector<std::string> checkContentFile(Engine& engine, const std::string& text, const std::string& fileName,
                                          bool scene) {
  const auto parsed = parseObjectFile(text, fileName, engine.templates());
  SceneBuilder builder(engine, fileName);
  if (!scene) builder.withoutScene();
  const auto built = builder.build(parsed->objects);
  std::vector<GameObject*> objects;
  for (const auto& o : built) objects.push_back(o.get());
  CheckContext ctx(engine, objects, scene);
  for (std::size_t i = 0; i < built.size(); ++i) {
    const ObjectDesc& d = parsed->objects[i];
    const auto& components = built[i]->components();
    // Components and descriptions are matched by position, and the shorter list ends the loop.
    for (std::size_t k = 0; k < components.size() && k < d.components.size(); ++k) {
      const Component& c = *components[k];
      // Going up the base types runs inherited checks too.
      for (const TypeInfo* t = &c.type(); t; t = t->base)
        for (const ContentCheck& check : t->checks) {
          ctx.about(whereOf(d, d.components[k]), check.field);
          check.run(c, ctx);
        }
      EventListCheck(ctx, whereOf(d, d.components[k])).fieldsOf(c.type().allFields(), &c, d.components[k].fields, "");
    }
  }
  return ctx.problems();
}

}  // namespace engine
