/*
 * Parses an MS-NRBF stream into a Graph in one forward pass, adding objects in the order their
 * records start. StreamReader::run reads the header and then records up to MessageEnd; readValue
 * picks the reader for each record and is called again for members and elements that are records
 * themselves. References may point forward, so they are collected on the way and checked at the
 * end. A fault at any depth is thrown as a ParseFailure, which read turns into an Error and
 * readPartial into an Error beside the graph built so far.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "Wire.h"

namespace torvane::nrbf {
namespace {

// Carries an Error up through the recursion. It stays inside this file: read and readPartial catch
// it at the top, while readMembers and fillElements catch it on the way only to store what they
// have and rethrow.
struct ParseFailure {
  Error error;
};

// Being noreturn, it can end a function that returns a value, as in readValue and readPrimitive.
[[noreturn]] void fail(std::size_t offset, std::string message) {
  throw ParseFailure{Error{offset, std::move(message)}};
}

std::string str(std::int64_t n) { return std::to_string(n); }

// "an ArraySingleObject", "a ClassWithId".
std::string withArticle(std::string_view word) {
  const bool vowel = !word.empty() && std::string_view("AEIOU").find(word.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(word);
}

// Bounds-checked little-endian reads over the input.
class Cursor {
 public:
  // The cursor views the input without owning it, so the bytes must outlive the reader.
  explicit Cursor(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t pos() const { return pos_; }
  // Cannot wrap, because pos_ moves only past bytes already checked and so never exceeds the size.
  std::size_t remaining() const { return data_.size() - pos_; }

  void need(std::size_t count, std::string_view what) const {
    // Compares with the bytes left rather than adding `count` to pos_, which could overflow for a
    // huge count.
    if (remaining() < count) {
      fail(pos_, "truncated: " + std::string(what) + " needs " + str(static_cast<std::int64_t>(count)) +
                     " byte(s), " + str(static_cast<std::int64_t>(remaining())) + " left");
    }
  }

  std::uint8_t peek(std::string_view what) const {
    need(1, what);
    return data_[pos_];
  }

  std::uint8_t u8(std::string_view what) {
    need(1, what);
    return data_[pos_++];
  }

  // Builds the value from its bytes, lowest first, so the result does not depend on the host's
  // byte order. For an Int16, the bytes 2C 01 give 0x012C, which is 300.
  template <typename T>
  T little(std::string_view what) {
    need(sizeof(T), what);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += sizeof(T);
    if constexpr (std::is_same_v<T, float>) {
      return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
      return std::bit_cast<double>(bits);
    } else {
      // Keeps the low bits of T's width, which restores the sign: FE FF read as an Int16 is
      // 0xFFFE, so -2.
      return static_cast<T>(bits);
    }
  }

  std::int32_t i32(std::string_view what) { return little<std::int32_t>(what); }

  // A length written 7 bits a byte, low bits first, at most five bytes, at most 2^31-1.
  std::size_t lengthPrefix(std::string_view what) {
    // Faults are reported at the first byte of the prefix, not at the byte that broke the rule.
    const std::size_t start = pos_;
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t byte = u8(what);
      // The fifth byte supplies bits 28 to 30, so its largest value is 7. The comparison includes
      // the continuation bit, so a prefix that would run on to a sixth byte is refused here too.
      if (shift == 28 && byte > 0x07) fail(start, std::string(what) + ": length prefix exceeds 2^31-1");
      // For example, AC 02 gives 0x2C plus 2 << 7, which is 44 + 256 = 300.
      value |= std::uint32_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) return value;
    }
    fail(start, std::string(what) + ": length prefix longer than five bytes");
  }

  std::string lengthPrefixedString(std::string_view what) {
    const std::size_t start = pos_;
    const std::size_t length = lengthPrefix(what);
    // Checked before the string is built, so a false length cannot cause a large allocation.
    if (length > remaining()) {
      fail(start, "truncated: " + std::string(what) + " of " + str(static_cast<std::int64_t>(length)) +
                      " bytes, " + str(static_cast<std::int64_t>(remaining())) + " left");
    }
    // The bytes are copied as they stand; their encoding is not examined.
    std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return text;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

// Where a record is read, which decides the records allowed there.
enum class Slot { TopLevel, Member, StringMember, Element, StringElement };

bool isString(Slot slot) { return slot == Slot::StringMember || slot == Slot::StringElement; }
bool isElement(Slot slot) { return slot == Slot::Element || slot == Slot::StringElement; }

// A member or element read from the stream: one value, or a run of nulls in an array.
struct Item {
  Value value;
  // Zero means that `value` is one item, which may itself be a null from ObjectNull. Above zero it
  // is the length of the run, and fillElements ignores `value`.
  std::size_t nullRun = 0;
};

// A MemberReference to check once the whole stream is read. `offset` is that of its record, so a
// late error still points at the place of the reference.
struct PendingReference {
  std::int32_t id;
  std::size_t offset;
  bool mustBeString;
};

// Accepts an optional minus, digits, and optionally a point with more digits. "-12.50" passes; "",
// "+1", ".5" and "1." do not.
bool isValidDecimalText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  // Moves `i` past a run of digits and tells whether there was at least one.
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  // Rejects whatever follows the number, such as a space or an exponent.
  return i == text.size();
}

// Reads one stream, once: run moves the graph out when it succeeds. The options are held by
// reference and must outlive the reader.
class StreamReader {
 public:
  // `keepPartial`: an object whose members or elements are cut off by a fault keeps those read
  // before it, for a reader that salvages what it can (readPartial).
  StreamReader(std::span<const std::uint8_t> data, const ReaderOptions& options, bool keepPartial = false)
      : in_(data), options_(options), elementsLeft_(options.maxElements), keepPartial_(keepPartial) {}

  // For use after run has thrown, when the graph is still here with whatever was added before the
  // fault.
  Graph takeGraph() { return std::move(graph_); }

  ReadGraph run() {
    readHeader();
    for (;;) {
      // Libraries are taken before the peek, so that MessageEnd is recognised even right after a
      // library record; readValue would report it as a fault.
      readLibraries();
      if (in_.peek("next record type") == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      // The returned reference is dropped, since the object is already in the graph and nothing
      // contains it.
      readValue(Slot::TopLevel, 0);
    }
    in_.u8("MessageEnd");
    const std::size_t end = in_.pos();
    // Runs only now because a reference may name an object that comes later in the stream.
    checkReferences();
    if (!graph_.root()) {
      // Offset 1 is where the root id stands, just after the header's type byte.
      fail(1, "the root object " + str(graph_.rootId) + " named by the header is not in the stream");
    }
    if (!options_.allowTrailingBytes && in_.remaining() > 0) {
      fail(end, str(static_cast<std::int64_t>(in_.remaining())) + " byte(s) after MessageEnd");
    }
    // `end` is the offset just past MessageEnd, so a caller that allows trailing bytes knows where
    // they start.
    return ReadGraph{std::move(graph_), end};
  }

 private:
  void readHeader() {
    const std::uint8_t type = in_.u8("the header record type");
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      fail(0, "not an NRBF stream: it starts with record type " + str(type) +
                  ", expected SerializedStreamHeader (0)");
    }
    graph_.rootId = in_.i32("the root id");
    graph_.headerId = in_.i32("the header id");
    const std::size_t versionAt = in_.pos();
    const std::int32_t major = in_.i32("the major version");
    const std::int32_t minor = in_.i32("the minor version");
    if (major != 1 || minor != 0) {
      fail(versionAt, "unsupported format version " + str(major) + "." + str(minor) + ", expected 1.0");
    }
  }

  // Called before each record, so a library may also stand between two members or elements of an
  // object still being read.
  void readLibraries() {
    while (in_.peek("next record type") == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
      in_.u8("BinaryLibrary");
      const std::size_t idAt = in_.pos();
      Library library;
      library.id = in_.i32("the library id");
      library.name = in_.lengthPrefixedString("the library name");
      // Copied first, because the library is moved away before the error message and the pending
      // list need its id.
      const std::int32_t id = library.id;
      if (!graph_.addLibrary(std::move(library))) fail(idAt, "duplicate library id " + str(id));
      // Held until the next addObject, which records these ids as the libraries standing before
      // that object.
      pendingLibraries_.push_back(id);
    }
  }

  // Reads one value of any record form and checks that the form is allowed in `slot`. Classes,
  // arrays and strings go into the graph, and the item holds just a reference to them. `depth` is
  // that of the containing record, 0 at top level.
  Item readValue(Slot slot, std::size_t depth) {
    readLibraries();
    // Taken after the libraries, so that offsets in errors and objects are those of the record
    // itself.
    const std::size_t at = in_.pos();
    const std::uint8_t code = in_.u8("the record type");
    const auto type = static_cast<RecordType>(code);
    switch (type) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        if (isString(slot)) fail(at, withArticle(name(type)) + " record where a string is expected");
        // The second field marks a record nested in a member or element, as opposed to one at top
        // level. Strings get the same mark below but do not count towards the depth, as they
        // contain no records.
        return {Reference{readObject(type, at, depth + 1), slot != Slot::TopLevel}};
      case RecordType::BinaryObjectString:
        return {Reference{readString(at), slot != Slot::TopLevel}};
      case RecordType::MemberPrimitiveTyped:
        if (slot == Slot::TopLevel || isString(slot)) fail(at, "a MemberPrimitiveTyped record " + where(slot));
        return {readTypedPrimitive()};
      case RecordType::MemberReference: {
        if (slot == Slot::TopLevel) fail(at, "a MemberReference record " + where(slot));
        const std::int32_t id = in_.i32("the referenced id");
        // Whether the target exists, and is a string where one is needed, is settled in
        // checkReferences.
        references_.push_back({id, at, isString(slot)});
        return {Reference{id}};
      }
      case RecordType::ObjectNull:
        if (slot == Slot::TopLevel) fail(at, "an ObjectNull record " + where(slot));
        return {Null{}};
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        // A member holds exactly one value, so runs make sense only among array elements.
        if (!isElement(slot)) fail(at, withArticle(name(type)) + " record " + where(slot));
        const std::int64_t count = type == RecordType::ObjectNullMultiple256
                                       ? std::int64_t{in_.u8("the null count")}
                                       : std::int64_t{in_.i32("the null count")};
        // Zero must not pass: fillElements takes a nullRun of 0 for a single value and would store
        // a null that the stream did not ask for. The offset at + 1 is the count, right after the
        // type byte.
        if (count < 1) fail(at + 1, "null count " + str(count) + " must be at least 1");
        return {Null{}, static_cast<std::size_t>(count)};
      }
      case RecordType::SerializedStreamHeader:
        fail(at, "a second SerializedStreamHeader record");
      case RecordType::MessageEnd:
        fail(at, "MessageEnd " + where(slot));
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        fail(at, "remoting record " + std::string(name(type)) + " is not supported");
      case RecordType::BinaryLibrary:  // consumed above
        break;
    }
    // Codes that match no enumerator end up here.
    fail(at, "unknown record type " + str(code));
  }

  // Finishes a message that the caller has begun with the record's name.
  static std::string where(Slot slot) {
    switch (slot) {
      case Slot::TopLevel: return "where an object record is expected";
      case Slot::Member: return "is not allowed as a member value";
      case Slot::StringMember: return "where a string member is expected";
      case Slot::Element: return "is not allowed as an array element";
      case Slot::StringElement: return "where a string element is expected";
    }
    return {};
  }

  std::int32_t readObject(RecordType type, std::size_t at, std::size_t depth) {
    // Limits the recursion through readValue, and with it the use of the call stack. A top-level
    // record has depth 1, so a limit of 1 allows no class or array inside another.
    if (depth > options_.maxDepth) {
      fail(at, "records nested deeper than " + str(static_cast<std::int64_t>(options_.maxDepth)));
    }
    switch (type) {
      case RecordType::ClassWithId: return readClassWithId(at, depth);
      case RecordType::ArraySinglePrimitive: return readArraySinglePrimitive(at);
      case RecordType::ArraySingleObject: return readArraySingle(at, depth, ArrayRecord::SingleObject);
      case RecordType::ArraySingleString: return readArraySingle(at, depth, ArrayRecord::SingleString);
      case RecordType::BinaryArray: return readBinaryArray(at, depth);
      // The four full class record forms; readValue lets no other type through to here.
      default: return readClassRecord(type, at, depth);
    }
  }

  // Reads the id of a new object and refuses 0 and ids already in the graph. Classes and object
  // arrays are added before their contents, so a nested record cannot reuse the id of one that
  // encloses it.
  std::int32_t readNewId(std::string_view what) {
    const std::size_t idAt = in_.pos();
    const std::int32_t id = in_.i32(what);
    if (id == 0) fail(idAt, "object id 0 is not allowed");
    if (const Object* existing = graph_.find(id)) {
      fail(idAt, "duplicate object id " + str(id) + ", first defined at byte " +
                     str(static_cast<std::int64_t>(existing->offset)));
    }
    return id;
  }

  void addObject(std::int32_t id, std::size_t at, decltype(Object::body) body) {
    Object object;
    object.id = id;
    object.body = std::move(body);
    object.offset = at;
    // Hands the waiting library ids to this object and leaves the list empty for the next one.
    object.librariesBefore = std::exchange(pendingLibraries_, {});
    // The result needs no check: readNewId found the id unused, and no other object is added
    // between the two calls.
    graph_.add(std::move(object));
  }

  // ---- classes ----

  std::int32_t readClassRecord(RecordType type, std::size_t at, std::size_t depth) {
    // Two independent choices give the four forms: a system class has no library id, and a typed
    // one lists its member types in the stream.
    const bool system = type == RecordType::SystemClassWithMembers ||
                        type == RecordType::SystemClassWithMembersAndTypes;
    const bool typed = type == RecordType::ClassWithMembersAndTypes ||
                       type == RecordType::SystemClassWithMembersAndTypes;
    const std::int32_t id = readNewId("the object id");
    auto metadata = std::make_shared<ClassMetadata>();
    metadata->name = in_.lengthPrefixedString("the class name");
    const std::size_t countAt = in_.pos();
    const std::int32_t count = in_.i32("the member count");
    if (count < 0) fail(countAt, "negative member count " + str(count));
    // Each name takes at least the one byte of its length prefix, so a larger count cannot be
    // genuine. This also ties the reservation below to the size of the input.
    if (static_cast<std::size_t>(count) > in_.remaining()) {
      fail(countAt, "member count " + str(count) + " exceeds the " +
                        str(static_cast<std::int64_t>(in_.remaining())) + " bytes left");
    }
    metadata->memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      metadata->memberNames.push_back(in_.lengthPrefixedString("a member name"));
    }
    metadata->typesInStream = typed;
    // The order is that of the stream: names, then types if present, then the library id.
    if (typed) metadata->memberTypes = readMemberTypes(static_cast<std::size_t>(count));
    if (!system) {
      const std::size_t libraryAt = in_.pos();
      const std::int32_t libraryId = in_.i32("the library id");
      requireLibrary(libraryId, libraryAt);
      metadata->libraryId = libraryId;
    }
    // Must follow the library id, since the resolver is given the library's name.
    if (!typed) resolveMemberTypes(*metadata, at);

    std::shared_ptr<const ClassMetadata> shared = std::move(metadata);
    // Being its own metadataId marks this object as the one that carries the class description;
    // readClassWithId relies on that.
    addObject(id, at, ClassObject{id, shared, {}});
    // The local `shared` keeps the metadata alive at a fixed address while nested records are
    // added and move the objects.
    readMembers(id, *shared, depth);
    return id;
  }

  std::int32_t readClassWithId(std::size_t at, std::size_t depth) {
    const std::int32_t id = readNewId("the object id");
    const std::size_t metadataAt = in_.pos();
    const std::int32_t metadataId = in_.i32("the metadata id");
    const Object* source = graph_.find(metadataId);
    const ClassObject* sourceClass = source ? source->asClass() : nullptr;
    // Only a full class record may be named. If object 5 is itself a ClassWithId for class 1, a
    // record naming 5 is refused, while one naming 1 is accepted. The class object is added before
    // its members, so a nested record may name the class that encloses it.
    if (!sourceClass || sourceClass->metadataId != metadataId) {
      fail(metadataAt, "metadata id " + str(metadataId) + " names no earlier class record");
    }
    // Copied before addObject, which may move the objects and leave `source` dangling.
    std::shared_ptr<const ClassMetadata> metadata = sourceClass->metadata;
    addObject(id, at, ClassObject{metadataId, metadata, {}});
    readMembers(id, *metadata, depth);
    return id;
  }

  // Libraries must be defined before their first use, so unlike object references this is checked
  // at once.
  void requireLibrary(std::int32_t libraryId, std::size_t at) const {
    if (!graph_.findLibrary(libraryId)) {
      fail(at, "library id " + str(libraryId) + " has no BinaryLibrary record before it");
    }
  }

  std::vector<MemberType> readMemberTypes(std::size_t count) {
    std::vector<MemberType> types(count);
    // The type codes stand together, one byte each, so a single check covers them all.
    in_.need(count, "the member types");
    for (MemberType& type : types) {
      const std::size_t typeAt = in_.pos();
      const std::uint8_t code = in_.u8("a member type");
      if (!wire::isValidBinaryType(code)) fail(typeAt, "unknown member type " + str(code));
      type.binaryType = static_cast<BinaryType>(code);
    }
    // A second pass, because the details follow after all the codes. For Primitive, String,
    // Primitive the stream holds three codes and then two primitive type bytes.
    for (MemberType& type : types) readAdditionalInfo(type);
    return types;
  }

  void readAdditionalInfo(MemberType& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        type.primitive = readPrimitiveType();
        break;
      case BinaryType::SystemClass:
        type.className = in_.lengthPrefixedString("a system class name");
        break;
      case BinaryType::Class: {
        type.className = in_.lengthPrefixedString("a class name");
        const std::size_t libraryAt = in_.pos();
        type.libraryId = in_.i32("the library id of a member type");
        requireLibrary(type.libraryId, libraryAt);
        break;
      }
      default:
        // The remaining kinds, String, Object, ObjectArray and StringArray, have no further
        // details in the stream.
        break;
    }
  }

  PrimitiveType readPrimitiveType() {
    const std::size_t at = in_.pos();
    const std::uint8_t code = in_.u8("a primitive type");
    if (!wire::isValuePrimitive(code)) fail(at, "invalid primitive type " + str(code));
    return static_cast<PrimitiveType>(code);
  }

  // Gets the types from the caller's resolver when the record leaves them out. Without them the
  // stream cannot be read further, as primitive members carry no type of their own. Errors point
  // at the class record, which has no types to point at.
  void resolveMemberTypes(ClassMetadata& metadata, std::size_t at) const {
    std::optional<std::vector<MemberType>> types;
    if (options_.resolveMemberTypes) {
      // A system class has no library, so the resolver gets an empty view.
      const Library* library = metadata.libraryId ? graph_.findLibrary(*metadata.libraryId) : nullptr;
      types = options_.resolveMemberTypes(metadata, library ? std::string_view(library->name) : std::string_view());
    }
    if (!types) {
      fail(at, "class '" + metadata.name + "' is written without member types, and they are not known");
    }
    // readMembers goes by the types alone; a different count would put it out of step with the
    // stream.
    if (types->size() != metadata.memberNames.size()) {
      fail(at, "class '" + metadata.name + "' has " + str(static_cast<std::int64_t>(metadata.memberNames.size())) +
                   " members, its known type lists " + str(static_cast<std::int64_t>(types->size())));
    }
    for (const MemberType& type : *types) {
      const bool primitive = type.binaryType == BinaryType::Primitive ||
                             type.binaryType == BinaryType::PrimitiveArray;
      // The resolver's answer has to meet the same rule that readPrimitiveType applies to types
      // read from the stream.
      if (primitive && !wire::isValuePrimitive(static_cast<std::uint8_t>(type.primitive))) {
        fail(at, "the known type of class '" + metadata.name + "' has an invalid primitive type");
      }
    }
    metadata.memberTypes = std::move(*types);
  }

  // The object was added before its members: records nested in them come after it. It is found
  // again by id when they are stored, as the nested records may have moved it.
  void readMembers(std::int32_t id, const ClassMetadata& metadata, std::size_t depth) {
    // Gathered locally, because a reference into the graph's object might not survive the nested
    // records.
    std::vector<Value> members;
    members.reserve(metadata.memberTypes.size());
    try {
      for (const MemberType& type : metadata.memberTypes) {
        switch (type.binaryType) {
          // A primitive member is its bare value, with no record type in front; members of other
          // kinds start with a record.
          case BinaryType::Primitive: members.emplace_back(readPrimitive(type.primitive)); break;
          case BinaryType::String: members.push_back(readValue(Slot::StringMember, depth).value); break;
          default: members.push_back(readValue(Slot::Member, depth).value); break;
        }
      }
    } catch (const ParseFailure&) {
      // The rethrow lets each enclosing class or array store its own part in turn, so the salvaged
      // graph keeps the whole chain down to the fault.
      if (keepPartial_) std::get<ClassObject>(graph_.find(id)->body).members = std::move(members);
      throw;
    }
    std::get<ClassObject>(graph_.find(id)->body).members = std::move(members);
  }

  // ---- strings and primitives ----

  std::int32_t readString(std::size_t at) {
    const std::int32_t id = readNewId("the string id");
    // The text is read before addObject runs, so a string cut short adds no object.
    addObject(id, at, StringObject{in_.lengthPrefixedString("the string")});
    return id;
  }

  Primitive readTypedPrimitive() { return readPrimitive(readPrimitiveType()); }

  Primitive readPrimitive(PrimitiveType type) {
    switch (type) {
      // Any nonzero byte counts as true.
      case PrimitiveType::Boolean: return in_.u8("a Boolean") != 0;
      case PrimitiveType::Byte: return in_.u8("a Byte");
      case PrimitiveType::Char: return readChar();
      // Kept as the text from the stream, so no digits are lost to a conversion; only its form is
      // checked.
      case PrimitiveType::Decimal: {
        const std::size_t at = in_.pos();
        Decimal value{in_.lengthPrefixedString("a Decimal")};
        if (!isValidDecimalText(value.text)) fail(at, "malformed Decimal '" + value.text + "'");
        return value;
      }
      case PrimitiveType::Double: return in_.little<double>("a Double");
      case PrimitiveType::Int16: return in_.little<std::int16_t>("an Int16");
      case PrimitiveType::Int32: return in_.little<std::int32_t>("an Int32");
      case PrimitiveType::Int64: return in_.little<std::int64_t>("an Int64");
      case PrimitiveType::SByte: return in_.little<std::int8_t>("an SByte");
      case PrimitiveType::Single: return in_.little<float>("a Single");
      case PrimitiveType::TimeSpan: return TimeSpan{in_.little<std::int64_t>("a TimeSpan")};
      case PrimitiveType::DateTime: return DateTime{in_.little<std::uint64_t>("a DateTime")};
      case PrimitiveType::UInt16: return in_.little<std::uint16_t>("a UInt16");
      case PrimitiveType::UInt32: return in_.little<std::uint32_t>("a UInt32");
      case PrimitiveType::UInt64: return in_.little<std::uint64_t>("a UInt64");
      case PrimitiveType::String: return in_.lengthPrefixedString("a String");
      case PrimitiveType::Null: break;
    }
    // Reached for Null, which has no value to read, and for codes outside the enumeration.
    fail(in_.pos(), "no value for primitive type " + str(static_cast<int>(type)));
  }

  // One UTF-16 code unit, as UTF-8: one to three bytes, shortest form, no surrogate.
  Char readChar() {
    const std::size_t at = in_.pos();
    const std::uint8_t lead = in_.u8("a Char");
    if (lead < 0x80) return Char{lead};
    std::size_t extra = 0;
    std::uint32_t code = 0;
    // The lead byte gives the length: 110xxxxx starts two bytes with 5 payload bits, 1110xxxx
    // three bytes with 4.
    if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0Fu;
    } else {
      // A continuation byte cannot lead, and a four-byte form stands for a code point that needs
      // two UTF-16 units.
      fail(at, "a Char is not one UTF-16 unit in UTF-8");
    }
    for (std::size_t i = 0; i < extra; ++i) {
      const std::uint8_t next = in_.u8("a Char");
      if ((next & 0xC0) != 0x80) fail(at, "malformed UTF-8 in a Char");
      // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
      code = (code << 6) | (next & 0x3Fu);
    }
    // Refuses a value that fits a shorter form: C1 81 decodes to 0x41, which belongs in one byte.
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF)) fail(at, "malformed UTF-8 in a Char");
    return Char{static_cast<char16_t>(code)};
  }

  // ---- arrays ----

  std::size_t readLength(std::string_view what) {
    const std::size_t at = in_.pos();
    const std::int32_t length = in_.i32(what);
    if (length < 0) fail(at, "negative " + std::string(what) + " " + str(length));
    return static_cast<std::size_t>(length);
  }

  // Draws on one budget for the whole stream, so many small arrays are limited like one large one.
  // With a limit of 100, an array of 60 leaves 40, and a following one of 50 fails. Comparing
  // before subtracting keeps the budget from wrapping.
  void spendElements(std::size_t count, std::size_t at) {
    if (count > elementsLeft_) {
      fail(at, "an array of " + str(static_cast<std::int64_t>(count)) + " elements exceeds the limit of " +
                   str(static_cast<std::int64_t>(options_.maxElements)) + " array elements per stream");
    }
    elementsLeft_ -= count;
  }

  void requireBytesFor(std::size_t count, PrimitiveType type, std::size_t at) const {
    const std::size_t size = wire::minimumSize(type);
    // Divides the bytes left instead of multiplying the count, which could overflow. With 11 bytes
    // left and a size of 4, at most 2 elements fit, so a count of 3 is refused.
    if (count > in_.remaining() / size) {
      fail(at, "truncated: " + str(static_cast<std::int64_t>(count)) + " " + std::string(name(type)) +
                   " elements need at least " + str(static_cast<std::int64_t>(count)) + "x" +
                   str(static_cast<std::int64_t>(size)) + " bytes, " +
                   str(static_cast<std::int64_t>(in_.remaining())) + " left");
    }
  }

  std::int32_t readArraySinglePrimitive(std::size_t at) {
    const std::int32_t id = readNewId("the array id");
    const std::size_t lengthAt = in_.pos();
    ArrayObject array;
    array.record = ArrayRecord::SinglePrimitive;
    const std::size_t length = readLength("array length");
    array.lengths = {static_cast<std::int32_t>(length)};
    array.elementType = MemberType::ofPrimitive(readPrimitiveType());
    // Both checks come before the reservation, so a false length fails before any memory is taken
    // for it.
    requireBytesFor(length, array.elementType.primitive, lengthAt);
    spendElements(length, lengthAt);
    array.elements.reserve(length);
    for (std::size_t i = 0; i < length; ++i) array.elements.emplace_back(readPrimitive(array.elementType.primitive));
    // Primitive elements contain no records, so adding the array after them still keeps the
    // stream's order.
    addObject(id, at, std::move(array));
    return id;
  }

  std::int32_t readArraySingle(std::size_t at, std::size_t depth, ArrayRecord record) {
    const std::int32_t id = readNewId("the array id");
    const std::size_t lengthAt = in_.pos();
    const std::size_t length = readLength("array length");
    // The budget is the only limit on the length here. The bytes left prove nothing, since a null
    // run of a few bytes can stand for a great many elements.
    spendElements(length, lengthAt);
    ArrayObject array;
    array.record = record;
    array.lengths = {static_cast<std::int32_t>(length)};
    array.elementType = MemberType::of(record == ArrayRecord::SingleString ? BinaryType::String : BinaryType::Object);
    // Added before its elements, so that objects nested in them come after it in the graph.
    addObject(id, at, std::move(array));
    fillElements(id, length, record == ArrayRecord::SingleString ? Slot::StringElement : Slot::Element, depth);
    return id;
  }

  std::int32_t readBinaryArray(std::size_t at, std::size_t depth) {
    const std::int32_t id = readNewId("the array id");
    ArrayObject array;
    array.record = ArrayRecord::Binary;
    const std::size_t typeAt = in_.pos();
    const std::uint8_t arrayType = in_.u8("the array type");
    if (!wire::isValidArrayType(arrayType)) fail(typeAt, "unknown array type " + str(arrayType));
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    const std::size_t rankAt = in_.pos();
    const std::int32_t rank = in_.i32("the array rank");
    // Also limits the loops below, which read one length and perhaps one lower bound per
    // dimension.
    if (rank < 1 || rank > wire::kMaxRank) fail(rankAt, "array rank " + str(rank) + " is not 1 to 32");
    if (wire::isRankOne(array.arrayType) && rank != 1) {
      fail(rankAt, "a single or jagged array of rank " + str(rank));
    }
    const std::size_t lengthsAt = in_.pos();
    for (std::int32_t i = 0; i < rank; ++i) array.lengths.push_back(static_cast<std::int32_t>(readLength("array length")));
    const std::size_t total = wire::elementCount(array.lengths);
    // Lower bounds are present for some array types only, and stand between the lengths and the
    // element type.
    if (wire::hasLowerBounds(array.arrayType)) {
      for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(in_.i32("a lower bound"));
    }
    const std::size_t elementTypeAt = in_.pos();
    const std::uint8_t code = in_.u8("the element type");
    if (!wire::isValidBinaryType(code)) fail(elementTypeAt, "unknown element type " + str(code));
    array.elementType.binaryType = static_cast<BinaryType>(code);
    readAdditionalInfo(array.elementType);
    // Charged before any element is read; the error points at the lengths, which are what made the
    // array too large.
    spendElements(total, lengthsAt);

    const BinaryType elementKind = array.elementType.binaryType;
    // Primitive elements are bare values, handled as in readArraySinglePrimitive; others are
    // records and may nest.
    if (elementKind == BinaryType::Primitive) {
      const PrimitiveType type = array.elementType.primitive;
      requireBytesFor(total, type, lengthsAt);
      array.elements.reserve(total);
      for (std::size_t i = 0; i < total; ++i) array.elements.emplace_back(readPrimitive(type));
      addObject(id, at, std::move(array));
      return id;
    }
    addObject(id, at, std::move(array));
    fillElements(id, total, elementKind == BinaryType::String ? Slot::StringElement : Slot::Element, depth);
    return id;
  }

  // Reads records until exactly `count` elements are stored, expanding null runs. The array must
  // already be in the graph; like readMembers, this finds it again by id once the elements are
  // complete.
  void fillElements(std::int32_t arrayId, std::size_t count, Slot slot, std::size_t depth) {
    std::vector<Value> elements;
    // An element that is not part of a run takes at least one byte, so the bytes left are a fair
    // first guess. Long null runs may exceed it, and the vector then grows.
    elements.reserve(std::min(count, in_.remaining()));
    try {
      while (elements.size() < count) {
        const std::size_t at = in_.pos();
        Item item = readValue(slot, depth);
        if (item.nullRun == 0) {
          elements.push_back(std::move(item.value));
          continue;
        }
        const std::size_t left = count - elements.size();
        // Checked before inserting, so the array is never overfilled. With length 5 and two
        // elements read, a run of 3 completes it and a run of 4 fails.
        if (item.nullRun > left) {
          fail(at, "a run of " + str(static_cast<std::int64_t>(item.nullRun)) + " nulls overflows the array: " +
                       str(static_cast<std::int64_t>(left)) + " element(s) left");
        }
        elements.insert(elements.end(), item.nullRun, Value{Null{}});
      }
    } catch (const ParseFailure&) {
      if (keepPartial_) std::get<ArrayObject>(graph_.find(arrayId)->body).elements = std::move(elements);
      throw;
    }
    std::get<ArrayObject>(graph_.find(arrayId)->body).elements = std::move(elements);
  }

  // Goes through the references in stream order and reports the first bad one. Strings nested in
  // place are not in the list, as readValue has already checked their form.
  void checkReferences() const {
    for (const PendingReference& reference : references_) {
      const Object* target = graph_.find(reference.id);
      if (!target) {
        fail(reference.offset, "reference to object " + str(reference.id) + ", which the stream never defines");
      }
      if (reference.mustBeString && !target->asString()) {
        fail(reference.offset, "string member refers to object " + str(reference.id) + ", which is not a string");
      }
    }
  }

  Cursor in_;
  const ReaderOptions& options_;
  Graph graph_;
  std::size_t elementsLeft_;
  std::vector<PendingReference> references_;
  // Libraries read since the last object was added.
  std::vector<std::int32_t> pendingLibraries_;
  bool keepPartial_ = false;
};

}  // namespace

Result<ReadGraph> read(std::span<const std::uint8_t> data, const ReaderOptions& options) {
  try {
    return StreamReader(data, options).run();
  } catch (ParseFailure& failure) {
    return std::move(failure.error);
  } catch (const std::bad_alloc&) {
    // Where memory ran out is not known at this point, so the offset is 0.
    return Error{0, "out of memory while reading the stream"};
  }
}

PartialGraph readPartial(std::span<const std::uint8_t> data, const ReaderOptions& options) {
  // Declared outside the try block, so the handlers can still take the graph from it.
  StreamReader reader(data, options, true);
  try {
    ReadGraph whole = reader.run();
    return {std::move(whole.graph), std::nullopt};
  } catch (ParseFailure& failure) {
    // The graph may lack its root or hold references to objects that were never read, since those
    // checks come at the end of run. Callers must expect find to return null.
    return {reader.takeGraph(), std::move(failure.error)};
  } catch (const std::bad_alloc&) {
    return {reader.takeGraph(), Error{0, "out of memory while reading the stream"}};
  }
}

}  // namespace torvane::nrbf
