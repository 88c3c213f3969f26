/*
 * Stores a text element's content and settings and yields the string to show. With richText on,
 * visibleText drops the known markup tags by way of stripMarkup and tagLength.
 */
#include "engine/ui/Text.h"

#include <array>

namespace engine {

TORVANE_DEFINE_TYPE(Text)

Text::Text() {
  raycastTarget = false;  // texts on buttons must not take the button's clicks
  color = {0.196f, 0.196f, 0.196f, 1};
}

void Text::reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text, engine::FieldUse::Both)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("lineSpacing", &Text::lineSpacing);
  t.op("SetText", &Text::setText);
}

namespace {

// Length of the markup tag starting at `at` ('<'), or 0 when it is plain text.
std::size_t tagLength(std::string_view s, std::size_t at) {
  static constexpr std::array<std::string_view, 5> kTags{"color", "b", "i", "size", "material"};
  std::size_t i = at + 1;
  if (i < s.size() && s[i] == '/') ++i;
  for (std::string_view tag : kTags) {
    if (s.substr(i, tag.size()) != tag) continue;
    const std::size_t after = i + tag.size();
    // The name must end at '>' or '=', so a tag named bold doesn't pass as b. For a size=20 tag at
    // 0, after is 5 and close is 8, giving length 9.
    if (after < s.size() && (s[after] == '>' || s[after] == '=')) {
      const std::size_t close = s.find('>', after);
      // An unclosed tag is plain text.
      if (close != std::string_view::npos) return close - at + 1;
    }
  }
  return 0;
}

}  // namespace

std::string Text::stripMarkup(std::string_view marked) {
  std::string out;
  out.reserve(marked.size());
  for (std::size_t i = 0; i < marked.size();) {
    const std::size_t tag = marked[i] == '<' ? tagLength(marked, i) : 0;
    // Opening and closing tags are dropped one by one without checking that they pair up.
    if (tag > 0) {
      i += tag;
    } else {
      out += marked[i++];
    }
  }
  return out;
}

std::string Text::visibleText() const { return richText ? stripMarkup(text) : text; }

}  // namespace engine
