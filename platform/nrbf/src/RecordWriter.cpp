/*
 * Encodes single records of the .NET binary serialization format and appends their bytes to one
 * output buffer. A record method starts with record() and then puts out its fields in wire order,
 * with little() for numbers and lengthPrefixed() for text. Members of a class and elements of an
 * array are not part of these methods; the caller sends them afterwards, in order, through further
 * calls. Apart from choosing between encodings, the code checks nothing, so ids, counts and text
 * sizes must already be valid.
 */
#include "nrbf/RecordWriter.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace torvane::nrbf {

// The length goes out seven bits at a time, lowest first, with the high bit set on all bytes but
// the last: 300 becomes 0xAC 0x02. Five bytes are enough for 32 bits, and the text must have a
// size that fits in them.
void RecordWriter::lengthPrefixed(std::string_view text) {
  std::uint8_t prefix[5];
  std::size_t prefixLength = 0;
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    prefix[prefixLength++] = static_cast<std::uint8_t>(length | 0x80);
    length >>= 7;
  }
  prefix[prefixLength++] = static_cast<std::uint8_t>(length);
  std::uint8_t* to = grow(prefixLength + text.size());
  std::memcpy(to, prefix, prefixLength);
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(to + prefixLength, text.data(), text.size());
}

void RecordWriter::header(std::int32_t rootId, std::int32_t headerId) {
  record(RecordType::SerializedStreamHeader);
  little(rootId);
  little(headerId);
  little(std::int32_t{1});  // format version 1.0
  little(std::int32_t{0});
}

void RecordWriter::library(std::int32_t id, std::string_view name) {
  record(RecordType::BinaryLibrary);
  little(id);
  lengthPrefixed(name);
}

void RecordWriter::classRecord(std::int32_t id, const ClassMetadata& metadata) {
  // A class without a library id counts as a system class; the record type tells the reader
  // whether a library id closes the record.
  const bool system = !metadata.libraryId;
  if (metadata.typesInStream) {
    record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  } else {
    record(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
  }
  little(id);
  lengthPrefixed(metadata.name);
  little(static_cast<std::int32_t>(metadata.memberNames.size()));
  for (const std::string& member : metadata.memberNames) lengthPrefixed(member);
  if (metadata.typesInStream) {
    // All type bytes come first, then all the extra details, so this takes two passes. For an
    // Int32 member followed by a Class member, the two binary type bytes precede the Int32 code,
    // the class name and the library id.
    for (const MemberType& type : metadata.memberTypes) out_.push_back(static_cast<std::uint8_t>(type.binaryType));
    for (const MemberType& type : metadata.memberTypes) typeInfo(type);
  }
  if (!system) little(*metadata.libraryId);
}

void RecordWriter::typeInfo(const MemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      out_.push_back(static_cast<std::uint8_t>(type.primitive));
      break;
    case BinaryType::SystemClass:
      lengthPrefixed(type.className);
      break;
    case BinaryType::Class:
      lengthPrefixed(type.className);
      little(type.libraryId);
      break;
    // The other types, such as String and Object, are fully described by their type byte.
    default:
      break;
  }
}

// Repeats no names or types: the reader takes them from the record of object metadataId, which
// must come earlier in the stream.
void RecordWriter::classWithId(std::int32_t id, std::int32_t metadataId) {
  record(RecordType::ClassWithId);
  little(id);
  little(metadataId);
}

void RecordWriter::objectString(std::int32_t id, std::string_view value) {
  record(RecordType::BinaryObjectString);
  little(id);
  lengthPrefixed(value);
}

void RecordWriter::memberReference(std::int32_t id) {
  record(RecordType::MemberReference);
  little(id);
}

// Unlike a bare value(), this carries its own type byte, for places where the reader cannot know
// the type from the metadata.
void RecordWriter::memberPrimitiveTyped(const Primitive& primitive) {
  record(RecordType::MemberPrimitiveTyped);
  out_.push_back(static_cast<std::uint8_t>(typeOf(primitive)));
  value(primitive);
}

void RecordWriter::nullRun(std::size_t count) {
  // Writing nothing for zero lets callers flush a run without testing it first.
  if (count == 0) return;
  if (count == 1) {
    record(RecordType::ObjectNull);
  } else if (count < 256) {
    record(RecordType::ObjectNullMultiple256);
    out_.push_back(static_cast<std::uint8_t>(count));
  } else {
    record(RecordType::ObjectNullMultiple);
    little(static_cast<std::int32_t>(count));
  }
}

void RecordWriter::arraySingleObject(std::int32_t id, std::int32_t length) {
  record(RecordType::ArraySingleObject);
  little(id);
  little(length);
}

void RecordWriter::arraySingleString(std::int32_t id, std::int32_t length) {
  record(RecordType::ArraySingleString);
  little(id);
  little(length);
}

void RecordWriter::arraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type) {
  record(RecordType::ArraySinglePrimitive);
  little(id);
  little(length);
  out_.push_back(static_cast<std::uint8_t>(type));
}

// The number of lengths is written as the rank, but the bounds get no count of their own. The
// reader infers them from the array type, so lowerBounds must be empty or match the rank
// accordingly.
void RecordWriter::binaryArray(std::int32_t id, BinaryArrayType type, std::span<const std::int32_t> lengths,
                               std::span<const std::int32_t> lowerBounds, const MemberType& elementType) {
  record(RecordType::BinaryArray);
  little(id);
  out_.push_back(static_cast<std::uint8_t>(type));
  little(static_cast<std::int32_t>(lengths.size()));
  for (std::int32_t length : lengths) little(length);
  for (std::int32_t bound : lowerBounds) little(bound);
  out_.push_back(static_cast<std::uint8_t>(elementType.binaryType));
  typeInfo(elementType);
}

void RecordWriter::messageEnd() { record(RecordType::MessageEnd); }

// Encodes one UTF-16 unit as UTF-8, in at most three bytes: 0x20AC gives E2 82 AC. Surrogate
// halves must be kept out by the caller, as they have no valid form here.
void RecordWriter::charValue(char16_t unit) {
  if (unit < 0x80) {
    out_.push_back(static_cast<std::uint8_t>(unit));
  } else if (unit < 0x800) {
    out_.push_back(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
    out_.push_back(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
  } else {
    out_.push_back(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
    out_.push_back(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
    out_.push_back(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
  }
}

// Writes the bare value without a type byte, so the reader must already know the type.
void RecordWriter::value(const Primitive& primitive) {
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          booleanValue(v);
        } else if constexpr (std::is_same_v<T, Char>) {
          charValue(v.unit);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          lengthPrefixed(v.text);
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
          little(v.ticks);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          little(v.raw);
        } else if constexpr (std::is_same_v<T, std::string>) {
          lengthPrefixed(v);
        } else {
          // Whatever has no branch above ends here, so a new alternative that is not a plain
          // number needs a branch of its own.
          little(v);
        }
      },
      primitive);
}

}  // namespace torvane::nrbf
