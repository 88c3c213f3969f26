/*
 * Turns format codes into names for messages and finds a graph's objects and libraries by id.
 * Graph keeps both in insertion order and looks them up through an IdIndex, an open-addressed hash
 * table from id to position. An add claims the id in the index first and appends second, so the
 * recorded position is the container's size before the append. Positions stay right when the
 * storage moves, while a pointer returned by find may not outlive the next add.
 */
#include "nrbf/Graph.h"

namespace torvane::nrbf {

std::string_view name(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // Reached by a value cast from a raw byte that matches no enumerator, so a bad code can still be
  // named in a message.
  return "unknown record";
}

std::string_view name(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "unknown binary type";
}

std::string_view name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "unknown primitive type";
}

PrimitiveType typeOf(const Primitive& value) {
  // The alternatives of Primitive are declared in the order of the type codes, 4 and 17 skipped.
  static constexpr PrimitiveType kByIndex[] = {
      PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,   PrimitiveType::Decimal,
      PrimitiveType::Double,  PrimitiveType::Int16,    PrimitiveType::Int32,  PrimitiveType::Int64,
      PrimitiveType::SByte,   PrimitiveType::Single,   PrimitiveType::TimeSpan, PrimitiveType::DateTime,
      PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64, PrimitiveType::String};
  // Catches an alternative added or removed without its entry here, but not two entries in the
  // wrong order.
  static_assert(std::size(kByIndex) == std::variant_size_v<Primitive>);
  return kByIndex[value.index()];
}

// Linear search; with duplicate names the first position wins.
std::optional<std::size_t> ClassMetadata::memberIndex(std::string_view memberName) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == memberName) return i;
  }
  return std::nullopt;
}

namespace {
// `mask` must be a power of two minus one. The product wraps in 32 bits, so negative ids work too.
// With mask 15, ids 1 and 17 both land in slot 1; with mask 31 they part, to slots 17 and 1.
std::size_t slotOf(std::int32_t id, std::size_t mask) {
  return (static_cast<std::uint32_t>(id) * 2654435761u) & mask;  // Fibonacci hashing
}
}  // namespace

std::optional<std::size_t> IdIndex::find(std::int32_t id) const {
  // Without this, the mask of an empty table would wrap to all ones and the probe would read
  // outside it.
  if (slots_.empty()) return std::nullopt;
  const std::size_t mask = slots_.size() - 1;
  // The loop needs no bound: insert keeps at least half of the slots empty, so a probe meets an
  // empty one.
  for (std::size_t i = slotOf(id, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == kEmpty) return std::nullopt;
    if (slot.id == id) return slot.position;
  }
}

bool IdIndex::insert(std::int32_t id, std::size_t position) {
  // Keeps the table at most half full: 16 slots take 8 ids, and the ninth doubles them first. It
  // also makes the first table.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = slotOf(id, mask);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.position == kEmpty) {
      slot = {id, static_cast<std::uint32_t>(position)};
      ++used_;
      return true;
    }
    // A duplicate leaves the earlier position in place.
    if (slot.id == id) return false;
  }
}

void IdIndex::clear() {
  slots_.clear();
  used_ = 0;
}

void IdIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  // Reset because insert counts every entry again. These inserts cannot grow the table once more,
  // as it has just doubled.
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.position != kEmpty) insert(slot.id, slot.position);
  }
}

const Object* Graph::find(std::int32_t id) const {
  const auto position = objectIndex_.find(id);
  return position ? &objects_[*position] : nullptr;
}

Object* Graph::find(std::int32_t id) {
  const auto position = objectIndex_.find(id);
  return position ? &objects_[*position] : nullptr;
}

const Library* Graph::findLibrary(std::int32_t id) const {
  const auto position = libraryIndex_.find(id);
  return position ? &libraries_[*position] : nullptr;
}

bool Graph::add(Object object) {
  // A refused duplicate returns before the append, so index and container stay in step.
  if (!objectIndex_.insert(object.id, objects_.size())) return false;
  objects_.push_back(std::move(object));
  return true;
}

bool Graph::addLibrary(Library library) {
  if (!libraryIndex_.insert(library.id, libraries_.size())) return false;
  libraries_.push_back(std::move(library));
  return true;
}

void Graph::reserve(std::size_t objectCount) { objects_.reserve(objectCount); }

}  // namespace torvane::nrbf
