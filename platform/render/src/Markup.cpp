/*
 * Turns text with inline colour tags into runs of plain text, each in one colour.
 * parseColourMarkup walks the text and asks readTag at each '<' whether a known tag starts there;
 * the text between tags goes through appendToRuns, which joins neighbours of equal colour. Open
 * colours sit on a stack so tags can nest, while bold, italic and size tags are removed without
 * effect. Anything else in angle brackets, including a colour that cannot be read, stays in the
 * text as written.
 */
#include "render/Markup.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace render {
namespace {

struct NamedColour {
  std::string_view name;
  unsigned rgb;
};

constexpr std::array kNamedColours{
    NamedColour{"red", 0xff0000},     NamedColour{"green", 0x008000},    NamedColour{"blue", 0x0000ff},
    NamedColour{"white", 0xffffff},   NamedColour{"black", 0x000000},    NamedColour{"yellow", 0xffff00},
    NamedColour{"cyan", 0x00ffff},    NamedColour{"magenta", 0xff00ff},  NamedColour{"grey", 0x808080},
    NamedColour{"gray", 0x808080},    NamedColour{"orange", 0xffa500},   NamedColour{"lime", 0x00ff00},
    NamedColour{"aqua", 0x00ffff},    NamedColour{"brown", 0xa52a2a},    NamedColour{"purple", 0x800080},
    NamedColour{"silver", 0xc0c0c0},  NamedColour{"navy", 0x000080},     NamedColour{"teal", 0x008080},
    NamedColour{"maroon", 0x800000},  NamedColour{"olive", 0x808000},    NamedColour{"fuchsia", 0xff00ff},
    NamedColour{"lightblue", 0xadd8e6}, NamedColour{"darkblue", 0x00008b},
};

std::string lowercase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes 3, 4, 6 or 8 digits without the '#'; any other length or a character that is no hex digit
// gives nullopt.
std::optional<Color> parseHexColour(std::string_view digits) {
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  std::array<int, 8> values{};
  for (size_t i = 0; i < n; ++i) {
    values[i] = hexDigit(digits[i]);
    if (values[i] < 0) return std::nullopt;
  }
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  // Alpha starts at 1, so the forms without alpha digits come out opaque.
  std::array<float, 4> rgba{1, 1, 1, 1};
  for (size_t c = 0; c < channels; ++c) {
    // A short digit stands for itself doubled, and d * 16 + d is d * 17: "8" gives 136, the same
    // as "88".
    const int byte = shortForm ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
    rgba[c] = static_cast<float>(byte) / 255.0f;
  }
  return Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::string_view unquote(std::string_view value) {
  // The size check keeps a lone quote mark from pairing with itself.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// A tag found at the start of `text`: its full length and what it means.
struct Tag {
  enum Kind { OpenColour, CloseColour, Ignored } kind;
  size_t length;
  Color colour;
};

bool isPlainStyleTag(std::string_view name) {
  return name == "b" || name == "/b" || name == "i" || name == "/i" || name == "/size" || name.starts_with("size=");
}

std::optional<Tag> readTag(std::string_view text) {
  const size_t close = text.find('>');
  if (text.empty() || text.front() != '<' || close == std::string_view::npos) return std::nullopt;
  const std::string body = lowercase(text.substr(1, close - 1));
  // The length counts both brackets, so the caller can step over the whole tag: in "<b>" the '>'
  // is at 1 + 1 = 2 and the length is 3.
  const size_t length = close + 1;
  if (body == "/color") return Tag{Tag::CloseColour, length, {}};
  if (body.starts_with("color=")) {
    const auto colour = parseColourValue(unquote(std::string_view(body).substr(6)));
    if (!colour) return std::nullopt;
    return Tag{Tag::OpenColour, length, *colour};
  }
  if (isPlainStyleTag(body)) return Tag{Tag::Ignored, length, {}};
  return std::nullopt;
}

void appendToRuns(std::vector<StyledRun>& runs, std::string_view text, Color colour) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().colour == colour) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), colour});
  }
}

}  // namespace

std::optional<Color> parseColourValue(std::string_view value) {
  if (value.starts_with('#')) return parseHexColour(value.substr(1));
  const std::string name = lowercase(value);
  for (const auto& named : kNamedColours) {
    if (named.name == name) {
      return Color{static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                   static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f};
    }
  }
  return std::nullopt;
}

std::vector<StyledRun> parseColourMarkup(std::string_view text, Color base) {
  std::vector<StyledRun> runs;
  std::vector<Color> open;  // the colour tags in force, innermost last
  auto current = [&] { return open.empty() ? base : open.back(); };
  size_t plainStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    const auto tag = text[i] == '<' ? readTag(text.substr(i)) : std::nullopt;
    if (!tag) {
      ++i;
      continue;
    }
    appendToRuns(runs, text.substr(plainStart, i - plainStart), current());
    if (tag->kind == Tag::OpenColour) {
      Color colour = tag->colour;
      // A tag's alpha is scaled by the base alpha alone, not by the tags around it: at base alpha
      // 0.5, an opaque tag inside another one still gives 0.5.
      colour.a *= base.a;
      open.push_back(colour);
    } else if (tag->kind == Tag::CloseColour && !open.empty()) {
      open.pop_back();
    }
    i += tag->length;
    plainStart = i;
  }
  // The text after the last tag has no tag behind it to flush it.
  appendToRuns(runs, text.substr(plainStart), current());
  return runs;
}

}  // namespace render
