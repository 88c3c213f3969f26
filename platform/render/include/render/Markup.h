#pragma once
// Colour markup in UI texts: <color=NAME>…</color> or <color=#rrggbb[aa]>…</color>, nestable.
#include "render/DrawList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// A stretch of text drawn in one colour.
struct StyledRun {
  std::string text;
  Color colour;
  bool operator==(const StyledRun&) const = default;
};

// A colour written in a tag: a name (red, green, blue, white, black, yellow, cyan, magenta, grey,
// gray, orange and a few more) or #rgb, #rgba, #rrggbb, #rrggbbaa. Letter case is ignored.
std::optional<Color> parseColourValue(std::string_view value);

// Splits marked-up text into runs. Text outside any colour tag takes `base`; a tag's colour replaces
// the base colour and its alpha is multiplied by the base alpha, so fading a text fades its marked
// words too. A closing tag without an opening one is dropped; an unclosed tag runs to the end; a tag
// that is not understood is drawn as written.
std::vector<StyledRun> parseColourMarkup(std::string_view text, Color base);

}  // namespace render
