#pragma once
// TrueType text without a GPU: glyph atlases baked per pixel size, and the layout of a UI text
// (markup colours, line breaks, word wrap, alignment) into positioned glyph quads. The renderer
// draws these; the engine side can use the same code to measure texts for its layout.
#include "render/DrawList.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// The glyphs of one font at one pixel size, packed into a single-channel coverage bitmap.
struct GlyphAtlas {
  int pixelSize = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width × height, top row first
  float ascent = 0;                    // pixels above the baseline
  float descent = 0;                   // pixels below the baseline (positive)
  float lineGap = 0;
  float lineHeight() const { return ascent + descent + lineGap; }
};

struct Glyph {
  Rect box;  // relative to the pen on the baseline, Y down, in pixels
  Rect uv;   // in the atlas, normalised
  float advance = 0;
  bool visible() const { return box.width > 0 && box.height > 0; }
};

// One TrueType font; used from one thread at a time (it caches as it goes).
class Font {
 public:
  // Loads a TTF file; nullptr when it cannot be read or is not a font.
  static std::unique_ptr<Font> load(const std::filesystem::path& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Sizes are rounded to whole pixels; each size is baked once, on first use.
  const GlyphAtlas& atlas(float fontSize);
  // A code point the font has no glyph for is drawn as '?'.
  Glyph glyph(const GlyphAtlas& atlas, char32_t codePoint) const;
  float kerning(const GlyphAtlas& atlas, char32_t left, char32_t right) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The font the renderer uses: <content>/fonts/DejaVuSans.ttf, else the system's DejaVu Sans.
std::filesystem::path defaultFontPath(const std::filesystem::path& contentDir);

struct PlacedGlyph {
  Rect screen;  // pixels, top-left origin
  Rect uv;
  Color colour;
};

struct TextLayout {
  int atlasPixelSize = 0;
  std::vector<PlacedGlyph> glyphs;
  Vec2 size{0, 0};  // of the laid-out block: widest line × all lines
  int lineCount = 0;
};

// Lays the text out inside its rect, markup colours applied.
TextLayout layoutText(Font& font, const UiText& text);

// Where each character of the text's visible part (the text without its colour markup, one entry
// per code point) lies when laid out as layoutText lays it out: the pen's advance wide and its
// line's height high, in the same pixels. Line breaks, and spaces where a line was wrapped, take
// no place: their boxes are empty.
std::vector<Rect> characterBoxes(Font& font, const UiText& text);

// The code points of the text's visible part, as characterBoxes counts them.
std::u32string visibleCharacters(std::string_view markup);

// The size the marked-up text takes at `fontSize`; wrapped at `wrapWidth` when it is above 0.
Vec2 measureText(Font& font, std::string_view markup, float fontSize, float wrapWidth = 0);

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace render
