#pragma once
// A float in its shortest decimal form that reads back as the same number: 2 is "2", 3.5 is
// "3.5", -0.25 is "-0.25" (the bomb countdown, the kill count, the wind strength).
#include <charconv>
#include <string>

namespace torvane {

inline std::string ShortFloat(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace torvane
