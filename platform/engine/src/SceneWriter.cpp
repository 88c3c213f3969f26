/*
 * Turns a scene or template document into its canonical text: known keys first in a fixed order,
 * unknown ones after them, one object and one component to an entry, and long overrides or fields
 * broken over lines. Writer decides the line layout and leaves single values to Compact, which
 * uses field codecs to order nested records. Both take their key order from orderedKeys.
 * Formatting a bare document checks nothing, while formatting text also parses it before and after
 * and throws if the objects would differ.
 */
#include "engine/SceneWriter.h"

#include <algorithm>
#include <map>

#include "SceneFile.h"
#include "engine/Engine.h"
#include "engine/FieldCodec.h"

namespace engine {

namespace {

// Only decides whether overrides and fields stay on their owner's line; a long head or a single
// long value can still run past it.
constexpr std::size_t kLineWidth = 120;

const std::vector<std::string> kTopKeys = {"name", "comment", "objects"};
// Also orders the keys of an override entry. In a full object, "overrides" and "components" are
// held back and written last, even after unknown keys.
const std::vector<std::string> kObjectKeys = {"id",       "template", "name",     "tag",   "active",    "parent",
                                              "style",    "position", "rotation", "scale", "overrides", "components"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "style", "fields"};
const std::vector<std::string> kCallKeys = {"target", "component", "operation", "argument"};

// The keys of `v` in the order given, then the others in the order the document keeps them.
std::vector<std::string> orderedKeys(const Json& v, const std::vector<std::string>& order) {
  // With kObjectKeys, {"zoom": 1, "name": "b", "id": "a"} gives id, name, zoom: a key the order
  // doesn't know is moved back, not dropped. An empty order keeps the document's own.
  std::vector<std::string> keys;
  for (const std::string& key : order)
    if (v.contains(key)) keys.push_back(key);
  for (auto& [key, value] : v.items())
    if (std::find(order.begin(), order.end(), key) == order.end()) keys.push_back(key);
  return keys;
}

std::vector<std::string> fieldNames(const std::vector<const FieldInfo*>& fields) {
  std::vector<std::string> names;
  for (const FieldInfo* f : fields) names.push_back(f->name);
  return names;
}

std::vector<std::string> fieldNames(const RecordInfo& record) {
  std::vector<std::string> names;
  for (const FieldInfo& f : record.fields) names.push_back(f.name);
  return names;
}

// Also used for keys, so that they are quoted and escaped. The replace handler puts a substitute
// character in place of invalid UTF-8, where the default one would throw.
std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One value on one line, with ", " and ": " between its parts; objects of a known shape keep the
// order of that shape.
class Compact {
 public:
  static std::string any(const Json& v) { return value(v, nullptr); }

  // A field's value, ordered as its codec describes it (records, arrays of them, event lists).
  static std::string value(const Json& v, const FieldCodec* codec) {
    // The codec only chooses key order and never checks the value. A null codec is fine:
    // everything below it then keeps the document's order.
    if (v.is_array()) {
      const FieldCodec* element = codec ? codec->element() : nullptr;
      // Entries of an event list are ordered by kCallKeys and carry no record, so objects inside a
      // call keep the document's order.
      const bool calls = codec && codec->kind() == "event list";
      std::string out = "[";
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ", ";
        out += calls && v[i].is_object() ? object(v[i], kCallKeys, nullptr) : value(v[i], element);
      }
      return out + "]";
    }
    if (v.is_object()) {
      const RecordInfo* record = codec ? codec->record() : nullptr;
      return object(v, record ? fieldNames(*record) : std::vector<std::string>{}, record);
    }
    return scalar(v);
  }

  static std::string object(const Json& v, const std::vector<std::string>& order, const RecordInfo* record) {
    std::string out = "{";
    bool first = true;
    for (const std::string& key : orderedKeys(v, order)) {
      // Each known key passes its own codec down, so records within records are ordered at every
      // depth; an unknown key passes null.
      const FieldInfo* field = record ? record->find(key) : nullptr;
      out += (first ? "" : ", ") + scalar(key) + ": " + value(v[key], field ? field->codec : nullptr);
      first = false;
    }
    return out + "}";
  }

  // A component's fields in the order its type declares them (base types' first).
  static std::vector<std::pair<std::string, std::string>> fields(const Json& fields, const std::string& typeName) {
    // A type the registry doesn't know gives no order and no codecs, so its fields are still
    // written, as the document has them.
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    const auto all = type ? type->allFields() : std::vector<const FieldInfo*>{};
    // Kept as pairs rather than joined text, so that the caller can put them on one line or give
    // each its own.
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& key : orderedKeys(fields, fieldNames(all))) {
      const FieldInfo* f = type ? type->findField(key) : nullptr;
      out.emplace_back(key, value(fields[key], f ? f->codec : nullptr));
    }
    return out;
  }

  static std::string fieldsObject(const Json& v, const std::string& typeName) {
    std::string out = "{";
    bool first = true;
    for (auto& [key, text] : fields(v, typeName)) {
      out += (first ? "" : ", ") + scalar(key) + ": " + text;
      first = false;
    }
    return out + "}";
  }
};

class Writer {
 public:
  explicit Writer(Engine& engine) : engine_(engine) {}

  std::string file(const Json& doc) {
    std::string out = "{\n";
    const auto keys = orderedKeys(doc, kTopKeys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string& key = keys[i];
      out += " " + scalar(key) + ": ";
      // Only an array gets the one-object-per-line layout; any other value under this key is
      // written on one line as it stands.
      if (key == "objects" && doc[key].is_array()) out += objects(doc[key]);
      else out += Compact::any(doc[key]);
      out += i + 1 < keys.size() ? ",\n" : "\n";
    }
    return out + "}\n";
  }

 private:
  std::string objects(const Json& list) {
    if (list.empty()) return "[]";
    std::string out = "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) out += "  " + object(list[i]) + (i + 1 < list.size() ? ",\n" : "\n");
    return out + " ]";
  }

  std::string object(const Json& o) {
    if (!o.is_object()) return Compact::any(o);
    std::string head = "{";
    bool first = true;
    // Shares head and first with the code below, so the comma comes out right whichever key
    // happens to be written first.
    auto add = [&](const std::string& key, const std::string& text) {
      head += (first ? "" : ", ") + scalar(key) + ": " + text;
      first = false;
    };
    for (const std::string& key : orderedKeys(o, kObjectKeys)) {
      // Held back because their layout depends on how long the head has become once the other keys
      // are in it.
      if (key == "components" || key == "overrides") continue;
      add(key, Compact::any(o[key]));
    }
    if (o.contains("overrides")) {
      const auto entries = overrides(o["overrides"], o.value("template", ""));
      std::string inline_ = "{";
      for (std::size_t i = 0; i < entries.size(); ++i) inline_ += (i ? ", " : "") + entries[i];
      inline_ += "}";
      // A head of 60 characters with 44 of overrides makes 60 + 44 + 16 = 120 and stays on the
      // line; one more character gives each overridden object its own line. Empty overrides always
      // stay inline, as a block would hold nothing.
      if (head.size() + inline_.size() + 16 <= kLineWidth || entries.empty()) {
        add("overrides", inline_);
      } else {
        std::string block = "{\n";
        for (std::size_t i = 0; i < entries.size(); ++i) block += "    " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
        add("overrides", block + "  }");
      }
    }
    // A missing or empty list is left out of the text, and a value that is not an array is kept on
    // the head's line.
    const bool hasComponents = o.contains("components") && o["components"].is_array() && !o["components"].empty();
    if (o.contains("components") && !o["components"].is_array()) add("components", Compact::any(o["components"]));
    if (!hasComponents) return head + "}";
    // Components always get a line each, even when a single short one would fit beside the head.
    std::string out = head + (first ? "" : ", ") + "\"components\": [\n";
    const Json& list = o["components"];
    for (std::size_t i = 0; i < list.size(); ++i)
      out += "    " + component(list[i]) + (i + 1 < list.size() ? ",\n" : "\n");
    return out + "  ]}";
  }

  std::string component(const Json& c) {
    if (!c.is_object()) return Compact::any(c);
    // Used only to look up field order; the key itself is written from the document below,
    // whatever its value.
    const std::string type = c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "";
    std::string head = "{";
    bool first = true;
    for (const std::string& key : orderedKeys(c, kComponentKeys)) {
      if (key == "fields") continue;
      // True is what ComponentDesc starts with, so leaving it out reads back the same; false or
      // any other value is written.
      if (key == "enabled" && c[key] == Json(true)) continue;
      head += (first ? "" : ", ") + scalar(key) + ": " + Compact::any(c[key]);
      first = false;
    }
    if (!c.contains("fields") || (c["fields"].is_object() && c["fields"].empty())) return head + "}";
    if (!c["fields"].is_object()) return head + ", \"fields\": " + Compact::any(c["fields"]) + "}";
    const std::string inline_ = Compact::fieldsObject(c["fields"], type);
    // For example {"type": "Camera" is 17 characters and {"farClipPlane": 500} is 21, so 17 + 21 +
    // 16 = 54 fits. Past the limit each field goes on its own line, though a field's value is
    // never split.
    if (head.size() + inline_.size() + 16 <= kLineWidth) return head + ", \"fields\": " + inline_ + "}";
    const auto fields = Compact::fields(c["fields"], type);
    std::string out = head + ", \"fields\": {\n";
    for (std::size_t i = 0; i < fields.size(); ++i)
      out += "      " + scalar(fields[i].first) + ": " + fields[i].second + (i + 1 < fields.size() ? ",\n" : "\n");
    return out + "    }}";
  }

  // A copy's overrides, each "id": {…} on its own, in the order of the template's objects.
  std::vector<std::string> overrides(const Json& v, const std::string& templateName) {
    if (!v.is_object()) return {Compact::any(v)};
    const Template* tmpl = templateOf(templateName);
    std::vector<std::string> order;
    if (tmpl)
      for (const ObjectDesc& o : tmpl->objects) order.push_back(o.id);
    std::vector<std::string> out;
    // Ids the template doesn't have come last, with a null target, so their components keep the
    // document's order.
    for (const std::string& local : orderedKeys(v, order)) {
      const ObjectDesc* target = nullptr;
      if (tmpl)
        for (const ObjectDesc& o : tmpl->objects)
          if (o.id == local) target = &o;
      out.push_back(scalar(local) + ": " + overrideEntry(v[local], target));
    }
    return out;
  }

  std::string overrideEntry(const Json& change, const ObjectDesc* target) {
    if (!change.is_object()) return Compact::any(change);
    std::string out = "{";
    bool first = true;
    for (const std::string& key : orderedKeys(change, kObjectKeys)) {
      std::string text;
      // Here components are an object from type to fields, such as {"Health": {"points": 50}}, not
      // a list as on a full object. Types follow the order of the template's components, and the
      // whole entry stays on one line.
      if (key == "components" && change[key].is_object()) {
        std::vector<std::string> typeOrder;
        if (target)
          for (const ComponentDesc& c : target->components) typeOrder.push_back(c.type);
        text = "{";
        bool firstType = true;
        for (const std::string& type : orderedKeys(change[key], typeOrder)) {
          const Json& fields = change[key][type];
          text += (firstType ? "" : ", ") + scalar(type) + ": " +
                  (fields.is_object() ? Compact::fieldsObject(fields, type) : Compact::any(fields));
          firstType = false;
        }
        text += "}";
      } else {
        text = Compact::any(change[key]);
      }
      out += (first ? "" : ", ") + scalar(key) + ": " + text;
      first = false;
    }
    return out + "}";
  }

  // Null for an empty name or a template that fails to load, in which case overrides keep the
  // document's order instead of stopping the formatting. The shared pointer is dropped at once, so
  // the result lasts only while the library holds the template: don't keep it past a forget().
  const Template* templateOf(const std::string& name) {
    if (name.empty()) return nullptr;
    try {
      return engine_.templates().get(name).get();
    } catch (const SceneError&) {
      return nullptr;  // refused when the file is read
    }
  }

  Engine& engine_;
};

// What a file's objects are once read: two texts that read alike hold the same objects.
Json readAs(const Template& parsed) {
  // Objects and components are compared by position, so a changed order counts as a difference.
  // The describing file, the local id and the list of style fields don't take part.
  Json out = Json::array();
  for (const ObjectDesc& o : parsed.objects) {
    Json components = Json::array();
    for (const ComponentDesc& c : o.components)
      components.push_back({c.type, c.enabled, c.fields, c.styles, c.fieldScopes});
    out.push_back({o.id, o.aliases, o.scope, o.name, o.tag, o.active, o.parent,
                   {o.position.x, o.position.y, o.position.z},
                   {o.rotation.w, o.rotation.x, o.rotation.y, o.rotation.z},
                   {o.scale.x, o.scale.y, o.scale.z}, components});
  }
  return out;
}

}  // namespace

// Doesn't check that the text reads back; a caller about to replace a file with it has to parse it
// first, as SceneSaver does.
std::string formatObjectFile(Engine& engine, const Json& doc) { return Writer(engine).file(doc); }

std::string formatObjectText(Engine& engine, const std::string& text, const std::string& fileName) {
  const auto before = parseObjectFile(text, fileName, engine.templates());
  // A plain parse with its own exception type on malformed JSON, so it comes after
  // parseObjectFile, which reports bad text as a SceneError.
  const std::string formatted = formatObjectFile(engine, Json::parse(text));
  const auto after = parseObjectFile(formatted, fileName, engine.templates());
  // Dropped defaults, such as "enabled": true or empty fields, don't count as a difference,
  // because both texts parse to the same description.
  if (readAs(*before) != readAs(*after))
    throw SceneError(fileName + ": its canonical form would not read as the same objects; left as it is");
  return formatted;
}

}  // namespace engine
