#pragma once
// Shared by the reader and the writer: sizes and validity of the wire's enumerations.

#include <cstddef>
#include <cstdint>
#include <span>

#include "nrbf/Graph.h"

namespace torvane::nrbf::wire {

inline bool isValidBinaryType(std::uint8_t code) { return code <= 7; }

// Type codes a primitive value may carry (Null has no value; 4 is unused).
inline bool isValuePrimitive(std::uint8_t code) {
  return code >= 1 && code <= 18 && code != 4 && code != 17;
}

inline bool isValidArrayType(std::uint8_t code) { return code <= 5; }

inline bool hasLowerBounds(BinaryArrayType type) {
  return type == BinaryArrayType::SingleOffset || type == BinaryArrayType::JaggedOffset ||
         type == BinaryArrayType::RectangularOffset;
}

inline bool isRankOne(BinaryArrayType type) {
  return type != BinaryArrayType::Rectangular && type != BinaryArrayType::RectangularOffset;
}

// Fewest bytes one value of the type takes on the wire (Char, Decimal and String vary).
inline std::size_t minimumSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 1;
  }
}

// Elements of an array with these (non-negative) lengths: zero if any length is, else their product,
// SIZE_MAX when that does not fit.
inline std::size_t elementCount(std::span<const std::int32_t> lengths) {
  std::size_t total = 1;
  bool saturated = false;
  for (std::int32_t length : lengths) {
    if (length == 0) return 0;
    const auto n = static_cast<std::size_t>(length);
    if (saturated || total > SIZE_MAX / n) {
      saturated = true;
    } else {
      total *= n;
    }
  }
  return saturated ? SIZE_MAX : total;
}

// The deepest rank the .NET runtime allows for an array.
inline constexpr std::int32_t kMaxRank = 32;

}  // namespace torvane::nrbf::wire
