#pragma once
// The object graph of an MS-NRBF stream (the .NET binary object-graph format): objects by id, their
// class metadata, and member values that are primitives, null or references to other objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace torvane::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

std::string_view name(RecordType type);
std::string_view name(BinaryType type);
std::string_view name(PrimitiveType type);

// A UTF-16 code unit, stored in the stream as its UTF-8 encoding.
struct Char {
  char16_t unit = 0;
  friend bool operator==(const Char&, const Char&) = default;
};
// A decimal number, stored in the stream as its invariant text ("-12.5").
struct Decimal {
  std::string text;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};
struct TimeSpan {
  std::int64_t ticks = 0;
  friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};
// 62 bits of ticks and 2 bits of kind, exactly as stored.
struct DateTime {
  std::uint64_t raw = 0;
  std::int64_t ticks() const { return static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull); }
  int kind() const { return static_cast<int>(raw >> 62); }
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One primitive value; the alternative tells its PrimitiveType (std::string is the String type).
using Primitive = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t,
                               std::int64_t, std::int8_t, float, TimeSpan, DateTime, std::uint16_t,
                               std::uint32_t, std::uint64_t, std::string>;

PrimitiveType typeOf(const Primitive& value);

struct Null {
  friend bool operator==(const Null&, const Null&) = default;
};

// A member or element that names another object of the graph by id. `inlineRecord`: the object's
// own record stands in this place (as the formatter writes strings and structs) rather than a
// MemberReference to a record elsewhere.
struct Reference {
  std::int32_t id = 0;
  bool inlineRecord = false;
  friend bool operator==(const Reference&, const Reference&) = default;
};

using Value = std::variant<Null, Primitive, Reference>;

// The declared type of a member or of the elements of a BinaryArray.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray only
  std::string className;                          // SystemClass and Class only
  std::int32_t libraryId = 0;                     // Class only

  static MemberType ofPrimitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
  static MemberType ofClass(std::string name, std::int32_t library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), library};
  }
  static MemberType of(BinaryType type) { return {type, PrimitiveType::Null, {}, 0}; }
  friend bool operator==(const MemberType&, const MemberType&) = default;
};

struct ClassMetadata {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;   // one per member, also when the record does not carry them
  bool typesInStream = true;             // ...WithMembersAndTypes (true) or ...WithMembers (false)
  std::optional<std::int32_t> libraryId; // absent for the system library's classes

  std::optional<std::size_t> memberIndex(std::string_view memberName) const;
  friend bool operator==(const ClassMetadata&, const ClassMetadata&) = default;
};

struct ClassObject {
  // Id of the object whose record declared the metadata: the object's own id for a full class
  // record, an earlier object's id for a ClassWithId record.
  std::int32_t metadataId = 0;
  std::shared_ptr<const ClassMetadata> metadata;
  std::vector<Value> members;  // in the order of metadata->memberNames
};

enum class ArrayRecord : std::uint8_t { SingleObject, SinglePrimitive, SingleString, Binary };

struct ArrayObject {
  ArrayRecord record = ArrayRecord::SingleObject;
  BinaryArrayType arrayType = BinaryArrayType::Single;  // Binary only
  std::vector<std::int32_t> lengths;                    // one per dimension
  std::vector<std::int32_t> lowerBounds;                // the ...Offset array types only
  MemberType elementType = MemberType::of(BinaryType::Object);
  std::vector<Value> elements;  // row-major; their count is the product of the lengths
};

struct StringObject {
  std::string value;  // UTF-8 as stored
};

struct Object {
  std::int32_t id = 0;
  std::variant<ClassObject, ArrayObject, StringObject> body;
  std::size_t offset = 0;  // byte offset of the object's record in the stream it was read from
  // Library records that stand right before this object's record (the reader fills this in, the
  // writer puts them back there; a library nobody placed goes before the first record needing it).
  std::vector<std::int32_t> librariesBefore;

  const ClassObject* asClass() const { return std::get_if<ClassObject>(&body); }
  const ArrayObject* asArray() const { return std::get_if<ArrayObject>(&body); }
  const StringObject* asString() const { return std::get_if<StringObject>(&body); }
};

struct Library {
  std::int32_t id = 0;
  std::string name;
  friend bool operator==(const Library&, const Library&) = default;
};

// Maps object and library ids to positions: open addressing, no allocation per entry.
class IdIndex {
 public:
  std::optional<std::size_t> find(std::int32_t id) const;
  // Returns false (and changes nothing) when the id is already present.
  bool insert(std::int32_t id, std::size_t position);
  void clear();

 private:
  struct Slot {
    std::int32_t id = 0;
    std::uint32_t position = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFF'FFFFu;
  void grow();
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

class Graph {
 public:
  std::int32_t rootId = 0;
  std::int32_t headerId = -1;

  const std::vector<Object>& objects() const { return objects_; }  // in record order
  const std::vector<Library>& libraries() const { return libraries_; }

  const Object* find(std::int32_t id) const;
  Object* find(std::int32_t id);
  const Object* root() const { return find(rootId); }
  const Library* findLibrary(std::int32_t id) const;

  // Both return false, and add nothing, when the id is taken.
  bool add(Object object);
  bool addLibrary(Library library);

  void reserve(std::size_t objectCount);

 private:
  std::vector<Object> objects_;
  std::vector<Library> libraries_;
  IdIndex objectIndex_;
  IdIndex libraryIndex_;
};

}  // namespace torvane::nrbf
