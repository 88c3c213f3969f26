#pragma once
// How field values are read from and written to JSON: scene files, templates, copies of live
// objects, the driver, the inspector and the state hash. Component headers do not include it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "engine/Reflection.h"

namespace engine {

// Resolves references while field values are read (scene files, templates, the driver).
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual GameObject* resolveObject(const Json& value) = 0;  // throws FieldError when dangling
  virtual std::shared_ptr<const Template> resolveTemplate(const std::string& name) = 0;
  virtual std::shared_ptr<const Asset> resolveAsset(std::string_view kind, const std::string& path) = 0;
  // True while a scene or template file is read: its values may not set runtime state.
  virtual bool readsFile() const { return false; }
};

// Writes references (to the driver, to the state hash, to copies of objects).
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json objectRef(const GameObject* object) = 0;
};

// Writes references as paths that name the objects uniquely (engine/ObjectPath.h), so that a value
// read can be set back as it is (the driver, the inspector, the state hash).
class PathWriter : public WriteContext {
 public:
  explicit PathWriter(const Engine& engine) : engine_(engine) {}
  Json objectRef(const GameObject* object) override;

 private:
  const Engine& engine_;
};

// Sets a field of a live component from JSON as PathWriter writes it (references as unique paths),
// as the inspector edits it. Throws FieldError when the value does not fit the field.
void setLiveField(Engine& engine, Component& component, const FieldInfo& field, const Json& value);

// Reads and writes one type of field value as JSON.
class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  virtual std::string kind() const = 0;
  virtual void read(const Json& value, void* field, ReadContext& ctx) const = 0;
  virtual Json write(const void* field, WriteContext& ctx) const = 0;
  // The fields of a value record; none for other kinds.
  virtual const RecordInfo* record() const { return nullptr; }
  // The codec of an array's elements; none for other kinds.
  virtual const FieldCodec* element() const { return nullptr; }
};

std::string jsonTypeName(const Json& v);
[[noreturn]] void throwExpected(std::string_view expected, const Json& got);

// A part of a field named with a path after the field's name ("", ".field", "[2].unlocked"): read
// it, and change it (the whole field is written back through its codec, so the value is checked as
// any other). Throw FieldError naming what is missing or wrong.
Json readFieldPart(const FieldInfo& field, const void* owner, std::string_view rest, WriteContext& writer);
void writeFieldPart(const FieldInfo& field, void* owner, std::string_view rest, const Json& value,
                    ReadContext& reader, WriteContext& writer);
// "carData[2].unlocked" → "carData" and "[2].unlocked".
std::pair<std::string, std::string> splitFieldPath(std::string_view path);

// An operation's result as JSON: an object as true, none as null.
Json resultToJson(const OpResult& result);

}  // namespace engine
