/*
 * Serializes an object graph to bytes, checking it during the walk instead of beforehand.
 * GraphWriter visits the objects in graph order, nests those named by inline references inside the
 * object that refers to them, and passes the records to a RecordWriter on the same buffer. Two
 * flag vectors, indexed by position in the graph, keep objects and libraries from being written
 * twice. A failed check throws through the recursion and becomes an error result in writeTo, which
 * leaves the bytes appended so far in the buffer.
 */
#include "nrbf/Writer.h"

#include <string>
#include <utility>

#include "Wire.h"
#include "nrbf/RecordWriter.h"

namespace torvane::nrbf {
namespace {

// Carries an Error out of the nested walk. fail() throws it and writeTo catches it, so callers see
// only a Result.
struct WriteFailure {
  Error error;
};

std::string str(std::int64_t n) { return std::to_string(n); }

// Checks the graph as it goes and hands each record to the RecordWriter.
class GraphWriter {
 public:
  // Keeps references to the graph, the buffer and the options, so all three must outlive the
  // writer. The buffer may already hold data; start_ remembers where this stream begins.
  GraphWriter(const Graph& graph, std::vector<std::uint8_t>& out, const WriterOptions& options)
      : graph_(graph), out_(out), records_(out), options_(options), start_(out.size()) {}

  void run() {
    // Checked before the header, so a missing root adds no bytes.
    if (!graph_.root()) fail("the root object " + str(graph_.rootId) + " is not in the graph");
    const std::size_t count = graph_.objects().size();
    objectWritten_.assign(count, 0);
    libraryWritten_.assign(graph_.libraries().size(), 0);
    const std::vector<std::uint8_t> inlined = inlinedObjects();
    records_.header(graph_.rootId, graph_.headerId);
    for (std::size_t i = 0; i < count; ++i) {
      // Inlined objects are held back here so that they come out nested at their first inline
      // reference. Two objects that only name each other inline are both skipped, and the next
      // loop starts with the first of them.
      if (inlined.empty() || !inlined[i]) writeObjectOnce(i, 0);
    }
    // An inline reference that the walk never reached still leaves its object in the graph.
    for (std::size_t i = 0; i < count; ++i) writeObjectOnce(i, 0);
    // Libraries that no record needed are still part of the graph; those already written are
    // skipped by their flag.
    for (const Library& library : graph_.libraries()) writeLibrary(library.id);
    records_.messageEnd();
  }

 private:
  // The offset in the error counts the bytes this stream has produced so far, not those that were
  // in the buffer before it.
  [[noreturn]] void fail(std::string message) const {
    throw WriteFailure{Error{out_.size() - start_, std::move(message)}};
  }

  // Works by pointer difference, so the object must be the element inside graph_.objects(), not a
  // copy of it.
  std::size_t indexOf(const Object& object) const {
    return static_cast<std::size_t>(&object - graph_.objects().data());
  }

  // Objects named by an inline reference; empty when there are none.
  std::vector<std::uint8_t> inlinedObjects() const {
    std::vector<std::uint8_t> inlined;
    const auto mark = [&](const std::vector<Value>& values) {
      for (const Value& value : values) {
        const Reference* reference = std::get_if<Reference>(&value);
        if (!reference || !reference->inlineRecord) continue;
        const Object* target = graph_.find(reference->id);
        if (!target) continue;  // reported where it is written
        // Allocated at the first hit, so a graph without inline references returns an empty
        // vector, which run() reads as "none".
        if (inlined.empty()) inlined.assign(graph_.objects().size(), 0);
        inlined[indexOf(*target)] = 1;
      }
    };
    for (const Object& object : graph_.objects()) {
      if (const ClassObject* c = object.asClass()) mark(c->members);
      if (const ArrayObject* a = object.asArray()) mark(a->elements);
    }
    return inlined;
  }

  // Lengths on the wire are signed 32-bit. RecordWriter does not check them, so text has to pass
  // here before it is handed over.
  void text(std::string_view value) const {
    if (value.size() > 0x7FFF'FFFFu) fail("a string longer than 2^31-1 bytes");
  }

  // Does nothing the second time. Since it emits a whole record, it must be called before the
  // record that needs the library is begun, not in the middle of it.
  void writeLibrary(std::int32_t id) {
    const Library* library = graph_.findLibrary(id);
    if (!library) fail("library id " + str(id) + " is not in the graph");
    const std::size_t index = static_cast<std::size_t>(library - graph_.libraries().data());
    if (libraryWritten_[index]) return;
    libraryWritten_[index] = 1;
    text(library->name);
    records_.library(library->id, library->name);
  }

  // Among the member types, only Class names a library.
  void writeLibraryOf(const MemberType& type) {
    if (type.binaryType == BinaryType::Class) writeLibrary(type.libraryId);
  }

  void writeObjectOnce(std::size_t index, std::size_t depth) {
    // Tested before the depth, so an object that is already written cannot cause a depth failure.
    if (objectWritten_[index]) return;
    // Objects started by run() have depth 0, so a maxDepth of 2 allows three levels. The limit
    // also bounds the recursion on the stack.
    if (depth > options_.maxDepth) fail("records nested deeper than " + str(static_cast<std::int64_t>(options_.maxDepth)));
    // Set before the contents are written, to end cycles: if A inlines B and B inlines A, B finds
    // A marked and writes a reference instead of recursing.
    objectWritten_[index] = 1;
    const Object& object = graph_.objects()[index];
    for (std::int32_t library : object.librariesBefore) writeLibrary(library);
    if (const ClassObject* classObject = object.asClass()) {
      writeClass(object, *classObject, depth);
    } else if (const ArrayObject* array = object.asArray()) {
      writeArray(object, *array, depth);
    } else {
      text(object.asString()->value);
      records_.objectString(object.id, object.asString()->value);
    }
  }

  // ---- classes ----

  void writeClass(const Object& object, const ClassObject& classObject, std::size_t depth) {
    // An object that names itself as its metadata source carries the full class definition; any
    // other id means the layout is borrowed.
    const bool full = classObject.metadataId == object.id;
    // A ClassWithId record takes its members' layout from the record it names.
    const ClassMetadata* layout = full ? classObject.metadata.get() : &sourceMetadata(object.id, classObject);
    if (!layout) fail("object " + str(object.id) + " has no class metadata");
    const ClassMetadata& metadata = *layout;
    // The loop below uses one index for names, types and values, and the reader takes exactly as
    // many values as the metadata has members.
    if (metadata.memberTypes.size() != metadata.memberNames.size() ||
        classObject.members.size() != metadata.memberNames.size()) {
      fail("object " + str(object.id) + " of class '" + metadata.name +
           "': member names, member types and values differ in number");
    }
    if (full) {
      writeClassRecord(object.id, metadata);
    } else {
      records_.classWithId(object.id, classObject.metadataId);
    }
    // Values follow the class record in member order, with neither names nor a count between them.
    for (std::size_t i = 0; i < metadata.memberTypes.size(); ++i) {
      const MemberType& type = metadata.memberTypes[i];
      const Value& value = classObject.members[i];
      if (type.binaryType == BinaryType::Primitive) {
        writeUntyped(type.primitive, value, [&] { return "member '" + metadata.memberNames[i] + "' of '" + metadata.name + "'"; });
      } else {
        writeValue(value, type.binaryType == BinaryType::String, depth);
      }
    }
  }

  // Does its checks and writes the libraries first, because classRecord() puts out the definition
  // in one piece. Member types are checked only when they go into the stream.
  void writeClassRecord(std::int32_t id, const ClassMetadata& metadata) {
    if (metadata.libraryId) writeLibrary(*metadata.libraryId);
    text(metadata.name);
    for (const std::string& member : metadata.memberNames) text(member);
    if (metadata.typesInStream) {
      for (const MemberType& type : metadata.memberTypes) {
        checkTypeInfo(type);
        writeLibraryOf(type);
      }
    }
    records_.classRecord(id, metadata);
  }

  const ClassMetadata& sourceMetadata(std::int32_t id, const ClassObject& classObject) const {
    const Object* source = graph_.find(classObject.metadataId);
    const ClassObject* sourceClass = source ? source->asClass() : nullptr;
    // The source must define its own class, not borrow it in turn, and must have been started
    // already. Object 7 with metadataId 3 needs object 3 to have metadataId 3 too. A started
    // source is enough: its class record precedes its members, so a list node nested in the first
    // node can borrow from it.
    if (!sourceClass || !sourceClass->metadata || sourceClass->metadataId != classObject.metadataId ||
        !objectWritten_[indexOf(*source)]) {
      fail("object " + str(id) + " takes its class from object " + str(classObject.metadataId) +
           ", which is no class record written before it");
    }
    const ClassMetadata& metadata = *sourceClass->metadata;
    // The object's own metadata is optional. When it shares the source's instance, the pointer
    // test saves the full comparison.
    if (classObject.metadata && classObject.metadata.get() != &metadata && *classObject.metadata != metadata) {
      fail("object " + str(id) + " has other metadata than object " + str(classObject.metadataId) +
           ", whose class it names");
    }
    return metadata;
  }

  void checkTypeInfo(const MemberType& type) const {
    // The primitive code is written for these two kinds only; for others it is ignored and may
    // hold anything.
    const bool primitive = type.binaryType == BinaryType::Primitive || type.binaryType == BinaryType::PrimitiveArray;
    if (primitive && !wire::isValuePrimitive(static_cast<std::uint8_t>(type.primitive))) {
      fail("invalid primitive type " + str(static_cast<int>(type.primitive)));
    }
    if (!wire::isValidBinaryType(static_cast<std::uint8_t>(type.binaryType))) {
      fail("invalid binary type " + str(static_cast<int>(type.binaryType)));
    }
    text(type.className);
  }

  // ---- values ----

  template <typename Describe>
  void writeUntyped(PrimitiveType type, const Value& value, Describe describe) {
    // No type byte goes out, so a mismatch would shift everything after it: an Int64 in an Int32
    // member would put eight bytes where the reader takes four. The description is built only when
    // the check fails.
    const Primitive* primitive = std::get_if<Primitive>(&value);
    if (!primitive || typeOf(*primitive) != type) fail(describe() + " must hold a value of type " + std::string(name(type)));
    writePrimitive(*primitive);
  }

  // What the wire cannot hold: a lone surrogate as a Char, a string of 2^31 bytes or more.
  void checkPrimitive(const Primitive& primitive) const {
    if (const Char* c = std::get_if<Char>(&primitive); c && c->unit >= 0xD800 && c->unit <= 0xDFFF) {
      fail("a Char that is half of a surrogate pair has no UTF-8 form");
    }
    if (const auto* s = std::get_if<std::string>(&primitive)) text(*s);
    if (const auto* d = std::get_if<Decimal>(&primitive)) text(d->text);
  }

  void writePrimitive(const Primitive& primitive) {
    checkPrimitive(primitive);
    records_.value(primitive);
  }

  // A member or element that is not an untyped primitive: null, a boxed primitive, or an object.
  void writeValue(const Value& value, bool mustBeString, std::size_t depth) {
    if (std::holds_alternative<Null>(value)) {
      // A null member gets a record of its own; only array elements are gathered into runs.
      records_.nullRun(1);
    } else if (const Primitive* primitive = std::get_if<Primitive>(&value)) {
      // This includes a std::string held as a primitive: a string member has to refer to a string
      // object.
      if (mustBeString) fail("a primitive value where a string is expected");
      checkPrimitive(*primitive);
      records_.memberPrimitiveTyped(*primitive);
    } else {
      writeReference(std::get<Reference>(value), mustBeString, depth);
    }
  }

  void writeReference(const Reference& reference, bool mustBeString, std::size_t depth) {
    const Object* target = graph_.find(reference.id);
    // The target only has to be in the graph, not written yet, since run() reaches every object in
    // the end. Forward references are therefore fine.
    if (!target) fail("reference to object " + str(reference.id) + ", which is not in the graph");
    if (mustBeString && !target->asString()) {
      fail("string member refers to object " + str(reference.id) + ", which is not a string");
    }
    const std::size_t index = indexOf(*target);
    // Only the first inline reference to reach an object embeds it; later ones, and references not
    // marked inline, write just the id.
    if (reference.inlineRecord && !objectWritten_[index]) {
      writeObjectOnce(index, depth + 1);
    } else {
      records_.memberReference(reference.id);
    }
  }

  // ---- arrays ----

  void writeArray(const Object& object, const ArrayObject& array, std::size_t depth) {
    // Must come first, as the cases below read lengths[0] and the element loop relies on the
    // count.
    checkArrayShape(object.id, array);
    switch (array.record) {
      case ArrayRecord::SingleObject: records_.arraySingleObject(object.id, array.lengths[0]); break;
      case ArrayRecord::SingleString: records_.arraySingleString(object.id, array.lengths[0]); break;
      case ArrayRecord::SinglePrimitive:
        checkTypeInfo(array.elementType);
        records_.arraySinglePrimitive(object.id, array.lengths[0], array.elementType.primitive);
        break;
      case ArrayRecord::Binary:
        checkTypeInfo(array.elementType);
        // The library record has to stand before the array record whose type information names it.
        writeLibraryOf(array.elementType);
        records_.binaryArray(object.id, array.arrayType, array.lengths, array.lowerBounds, array.elementType);
        break;
    }
    writeElements(object.id, array, depth);
  }

  void checkArrayShape(std::int32_t id, const ArrayObject& array) const {
    const std::string what = "array " + str(id);
    if (array.lengths.empty() || array.lengths.size() > static_cast<std::size_t>(wire::kMaxRank)) {
      fail(what + " must have 1 to 32 dimensions");
    }
    if (array.record == ArrayRecord::Binary && !wire::isValidArrayType(static_cast<std::uint8_t>(array.arrayType))) {
      fail(what + " has an invalid array type");
    }
    // The single-array records have no rank field, so they are held to one length like the
    // rank-one binary types.
    if (array.record != ArrayRecord::Binary || wire::isRankOne(array.arrayType)) {
      if (array.lengths.size() != 1) fail(what + " is single-dimensional but has several lengths");
    }
    const bool bounds = array.record == ArrayRecord::Binary && wire::hasLowerBounds(array.arrayType);
    if (array.lowerBounds.size() != (bounds ? array.lengths.size() : 0)) {
      fail(what + ": lower bounds do not match its array type");
    }
    // Has to precede elementCount(), which converts the lengths to an unsigned type.
    for (std::int32_t length : array.lengths) {
      if (length < 0) fail(what + " has a negative length");
    }
    // Lengths 2 and 3 need six elements, nulls included, and any zero length needs none. A product
    // too large for size_t becomes SIZE_MAX, so it fails here instead of wrapping to a small
    // number.
    if (wire::elementCount(array.lengths) != array.elements.size()) {
      fail(what + ": the element count is not the product of its lengths");
    }
    if (array.record == ArrayRecord::SinglePrimitive && array.elementType.binaryType != BinaryType::Primitive) {
      fail(what + " is an ArraySinglePrimitive without a primitive element type");
    }
  }

  void writeElements(std::int32_t id, const ArrayObject& array, std::size_t depth) {
    // The two single-array records imply their element type, so elementType is not consulted for
    // them.
    const BinaryType kind = array.record == ArrayRecord::SingleObject   ? BinaryType::Object
                            : array.record == ArrayRecord::SingleString ? BinaryType::String
                                                                        : array.elementType.binaryType;
    if (kind == BinaryType::Primitive) {
      for (const Value& element : array.elements) {
        writeUntyped(array.elementType.primitive, element, [&] { return "an element of array " + str(id); });
      }
      return;
    }
    const bool strings = kind == BinaryType::String;
    // Counts nulls not yet written. The elements null, null, x, null come out as a run of two, x,
    // and a single null.
    std::size_t nulls = 0;
    for (const Value& element : array.elements) {
      if (std::holds_alternative<Null>(element)) {
        ++nulls;
        continue;
      }
      // The pending run must go out before the element to keep positions right; with no nulls
      // pending this writes nothing.
      records_.nullRun(nulls);
      nulls = 0;
      writeValue(element, strings, depth);
    }
    // Nulls at the end have no element after them to flush them.
    records_.nullRun(nulls);
  }

  const Graph& graph_;
  // The same vector that records_ appends to; here it is used only to measure the position for
  // errors.
  std::vector<std::uint8_t>& out_;
  RecordWriter records_;
  const WriterOptions& options_;
  const std::size_t start_;
  // Set when an object's writing starts, not when it is finished.
  std::vector<std::uint8_t> objectWritten_;
  std::vector<std::uint8_t> libraryWritten_;
};

}  // namespace

Result<std::monostate> writeTo(const Graph& graph, std::vector<std::uint8_t>& out, const WriterOptions& options) {
  try {
    GraphWriter(graph, out, options).run();
    return std::monostate{};
  } catch (WriteFailure& failure) {
    return std::move(failure.error);
  }
}

// Starts from an empty buffer and drops the partial output on failure, unlike writeTo.
Result<std::vector<std::uint8_t>> write(const Graph& graph, const WriterOptions& options) {
  std::vector<std::uint8_t> out;
  auto written = writeTo(graph, out, options);
  if (!written) return written.error();
  return out;
}

}  // namespace torvane::nrbf
