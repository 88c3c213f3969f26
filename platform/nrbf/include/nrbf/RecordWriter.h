#pragma once
// Writes MS-NRBF records one by one, with no graph and no checks: the caller decides what follows
// what. The graph writer is built on it; so is any encoder that knows its record layout up front.
// Strings must be shorter than 2^31 bytes.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "nrbf/Graph.h"

namespace torvane::nrbf {

class RecordWriter {
 public:
  explicit RecordWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void header(std::int32_t rootId, std::int32_t headerId = -1);
  void library(std::int32_t id, std::string_view name);
  // The full class record the metadata calls for: with or without member types, system or not.
  void classRecord(std::int32_t id, const ClassMetadata& metadata);
  void classWithId(std::int32_t id, std::int32_t metadataId);
  void objectString(std::int32_t id, std::string_view value);
  void memberReference(std::int32_t id);
  void memberPrimitiveTyped(const Primitive& value);
  // A run of null members or elements: ObjectNull for one, ObjectNullMultiple256 up to 255, else
  // ObjectNullMultiple (the reference serializer's choice). Nothing for zero.
  void nullRun(std::size_t count);
  void arraySingleObject(std::int32_t id, std::int32_t length);
  void arraySingleString(std::int32_t id, std::int32_t length);
  void arraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type);
  void binaryArray(std::int32_t id, BinaryArrayType type, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const MemberType& elementType);
  void messageEnd();
  // Records written before and kept, e.g. a class record that every stream repeats.
  void bytes(std::span<const std::uint8_t> records) { out_.insert(out_.end(), records.begin(), records.end()); }

  // A primitive value without its type (typed members, primitive array elements).
  void value(const Primitive& value);
  void int32Value(std::int32_t value) { little(value); }
  void booleanValue(bool value) { out_.push_back(value ? 1 : 0); }
  // A Char in UTF-8; the caller rules out surrogate halves, which have no UTF-8 form.
  void charValue(char16_t unit);

  std::size_t size() const { return out_.size(); }

 private:
  void record(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
  void typeInfo(const MemberType& type);
  void lengthPrefixed(std::string_view text);
  template <typename T>
  void little(T value) {
    std::uint64_t bits;
    if constexpr (std::is_same_v<T, float>) {
      bits = std::bit_cast<std::uint32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
      bits = std::bit_cast<std::uint64_t>(value);
    } else {
      bits = static_cast<std::uint64_t>(value);
    }
    std::uint8_t* to = grow(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) to[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }

  // Appends `count` bytes and returns where they go; cheaper than inserting a range.
  std::uint8_t* grow(std::size_t count) {
    const std::size_t at = out_.size();
    out_.resize(at + count);
    return out_.data() + at;
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace torvane::nrbf
