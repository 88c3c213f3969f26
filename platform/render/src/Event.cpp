/*
 * Converts between Key values and lower-case names through one table indexed by the key's numeric
 * value, so both directions agree.
 */
#include "render/Event.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace render {
namespace {

// The order must follow the Key enum exactly, since no entry says which key it belongs to. Too
// many entries fail to compile, but too few leave empty names at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "unknown",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "escape", "enter", "tab", "backspace", "space", "minus", "equals", "left bracket", "right bracket",
    "backslash", "semicolon", "apostrophe", "grave", "comma", "period", "slash", "caps lock",
    "print screen", "pause", "insert", "delete", "home", "end", "page up", "page down",
    "right", "left", "down", "up",
    "keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4", "keypad 5", "keypad 6", "keypad 7",
    "keypad 8", "keypad 9",
    "keypad divide", "keypad multiply", "keypad minus", "keypad plus", "keypad enter", "keypad period",
    "left ctrl", "left shift", "left alt", "left super", "right ctrl", "right shift", "right alt", "right super",
};

}  // namespace

// A value past the end of the table reads as "unknown".
std::string_view keyName(Key key) {
  const auto index = static_cast<size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

// Letter case is ignored, so "Page Up" finds "page up", but spaces must match.
std::optional<Key> keyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The search starts past entry 0, so the name "unknown" gives nullopt instead of the unknown
  // key.
  const auto found = std::find(kKeyNames.begin() + 1, kKeyNames.end(), lower);
  if (found == kKeyNames.end()) return std::nullopt;
  return static_cast<Key>(found - kKeyNames.begin());
}

}  // namespace render
