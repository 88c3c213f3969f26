/*
 * Turns UTF-8 text with colour markup into placed glyphs, using coverage atlases that stb_truetype
 * packs from a font file. A font bakes one atlas per whole pixel size on first request and keeps
 * it; glyph and kerning lookups find that bake again through the atlas they are given, so the
 * atlas has to be fetched first. Layout and character boxes share one walk over the broken lines,
 * and measuring uses the same line breaker, so their line breaks agree. Character indices count
 * decoded characters left after markup parsing, not bytes.
 */
#include "render/Text.h"

#include "render/Markup.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace render {
namespace {

// The code points baked into every atlas: ASCII, Latin-1 and Latin Extended-A, general
// punctuation (dashes, quotes, ellipsis), the euro sign, arrows, and the replacement character.
struct CodeRange {
  char32_t first;
  int count;
};
// The second number is a count, not an end: 0xA0 with 224 runs through 0x17F.
constexpr CodeRange kBakedRanges[] = {{0x20, 95}, {0xA0, 224}, {0x2010, 0x30}, {0x20AC, 1}, {0x2190, 4}, {0xFFFD, 1}};
constexpr int kMaxAtlasSide = 4096;

constexpr char32_t kReplacement = 0xFFFD;

struct BakedSlot {
  size_t range;
  size_t index;
};

// Where a code point sits among the baked ranges, if it is baked at all.
std::optional<BakedSlot> bakedSlot(char32_t cp) {
  for (size_t r = 0; r < std::size(kBakedRanges); ++r) {
    const CodeRange& range = kBakedRanges[r];
    if (cp >= range.first && cp < range.first + static_cast<char32_t>(range.count)) return BakedSlot{r, cp - range.first};
  }
  return std::nullopt;
}

}  // namespace

struct Font::Impl {
  struct Baked {
    GlyphAtlas atlas;
    std::vector<std::vector<stbtt_packedchar>> ranges;  // parallel to kBakedRanges
    float scale = 0;
  };

  // The font info points into these bytes, so they must stay unchanged and in place for as long as
  // it is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  // Keyed by pixel size. Entries are added and never erased, so an atlas reference handed out
  // stays good for the life of the font.
  std::map<int, std::unique_ptr<Baked>> baked;
  std::vector<std::vector<bool>> present;  // parallel to kBakedRanges: the font has the glyph
  // Kerning in font units by code point pair: the font's tables are slow to search per glyph.
  mutable std::unordered_map<std::uint64_t, int> kerningCache;

  const Baked& bake(int pixelSize);
  bool packAll(Baked& baked);
  // The baked glyph of a code point the font has; nullptr for any other.
  const stbtt_packedchar* packedFor(const Baked& baked, char32_t cp) const;
  // Matches by pixel size alone; at() throws if this font never baked that size.
  const Baked& bakedFor(const GlyphAtlas& atlas) const { return *baked.at(atlas.pixelSize); }
  void findPresentGlyphs();
  int unscaledKerning(char32_t left, char32_t right) const;
};

// Packs the baked ranges at the atlas's current width and height, clearing the coverage first
// because each try may have a new size. False means packing could not start or something did not
// fit; glyphs that did fit stay in the bitmap.
bool Font::Impl::packAll(Baked& baked) {
  GlyphAtlas& atlas = baked.atlas;
  atlas.coverage.assign(static_cast<size_t>(atlas.width) * atlas.height, 0);
  stbtt_pack_context context;
  // Stride 0 means tightly packed rows. The one pixel of padding keeps filtered sampling from
  // picking up a neighbouring glyph.
  if (!stbtt_PackBegin(&context, atlas.coverage.data(), atlas.width, atlas.height, 0, 1, nullptr)) return false;
  stbtt_PackSetOversampling(&context, 1, 1);
  std::vector<stbtt_pack_range> ranges;
  baked.ranges.assign(std::size(kBakedRanges), {});
  for (size_t r = 0; r < std::size(kBakedRanges); ++r) {
    baked.ranges[r].resize(static_cast<size_t>(kBakedRanges[r].count));
    stbtt_pack_range range{};
    // The macro makes the size mean the em square rather than ascent to descent. bake() takes its
    // scale from the em as well; if the two differed, kerning and line metrics would not match the
    // glyphs.
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(atlas.pixelSize));
    range.first_unicode_codepoint_in_range = static_cast<int>(kBakedRanges[r].first);
    range.num_chars = kBakedRanges[r].count;
    // The packer writes through this pointer later, so the vectors get their full size before it
    // is taken and are not resized until packing ends.
    range.chardata_for_range = baked.ranges[r].data();
    ranges.push_back(range);
  }
  const int ok = stbtt_PackFontRanges(&context, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&context);
  return ok != 0;
}

const stbtt_packedchar* Font::Impl::packedFor(const Baked& baked, char32_t cp) const {
  const auto slot = bakedSlot(cp);
  // A baked slot exists even for a code point the font lacks, hence the separate look at presence.
  if (!slot || !present[slot->range][slot->index]) return nullptr;
  return &baked.ranges[slot->range][slot->index];
}

// Glyph index 0 is the font's missing-glyph entry, so any other index counts as present. Results
// are appended in range order, so this is to run once per font.
void Font::Impl::findPresentGlyphs() {
  for (const CodeRange& range : kBakedRanges) {
    std::vector<bool> inRange(static_cast<size_t>(range.count));
    for (int i = 0; i < range.count; ++i)
      inRange[static_cast<size_t>(i)] = stbtt_FindGlyphIndex(&info, static_cast<int>(range.first) + i) != 0;
    present.push_back(std::move(inRange));
  }
}

// The key holds the left character in the high half and the right in the low half, so "AV" and
// "VA" are separate entries. Values stay in font units, which lets every pixel size share them,
// and a zero is cached like any other result.
int Font::Impl::unscaledKerning(char32_t left, char32_t right) const {
  const std::uint64_t key = static_cast<std::uint64_t>(left) << 32 | right;
  const auto found = kerningCache.find(key);
  if (found != kerningCache.end()) return found->second;
  const int value = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right));
  kerningCache.emplace(key, value);
  return value;
}

const Font::Impl::Baked& Font::Impl::bake(int pixelSize) {
  auto& slot = baked[pixelSize];
  if (slot) return *slot;
  auto result = std::make_unique<Baked>();
  GlyphAtlas& atlas = result->atlas;
  atlas.pixelSize = pixelSize;
  atlas.width = atlas.height = 256;
  // Grows the atlas until everything fits, width first and then height: 256×256, 512×256, 512×512
  // and so on up to the limit on both sides.
  while (!packAll(*result)) {
    if (atlas.width >= kMaxAtlasSide && atlas.height >= kMaxAtlasSide) break;  // keep what fitted
    if (atlas.height < atlas.width) {
      atlas.height *= 2;
    } else {
      atlas.width *= 2;
    }
  }
  result->scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas.ascent = static_cast<float>(ascent) * result->scale;
  // Fonts give descent as a negative number below the baseline; it is stored here as a positive
  // distance.
  atlas.descent = static_cast<float>(-descent) * result->scale;
  atlas.lineGap = static_cast<float>(lineGap) * result->scale;
  slot = std::move(result);
  return *slot;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

// Gives nullptr when the file cannot be opened, is shorter than a 12-byte font header or is
// refused by stb_truetype. The bytes are read in full before the font info is set up, since it
// keeps a pointer to them; moving the unique_ptr afterwards leaves them where they are.
std::unique_ptr<Font> Font::load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (impl->data.size() < 12) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) return nullptr;
  impl->findPresentGlyphs();
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const GlyphAtlas& Font::atlas(float fontSize) {
  // Sizes that round to the same pixel share an atlas: 15.6 and 16.4 both use 16, and 0.3 is
  // lifted to 1.
  const int pixels = std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
  return impl_->bake(pixels).atlas;
}

Glyph Font::glyph(const GlyphAtlas& atlas, char32_t codePoint) const {
  const auto& baked = impl_->bakedFor(atlas);
  const stbtt_packedchar* packed = impl_->packedFor(baked, codePoint);
  // A code point outside the baked ranges, or absent from the font, takes the picture and advance
  // of the question mark.
  if (!packed) packed = impl_->packedFor(baked, U'?');
  const float w = static_cast<float>(atlas.width);
  const float h = static_cast<float>(atlas.height);
  Glyph glyph;
  // The box is in pixels relative to the pen on the baseline, with y growing downwards, so a
  // glyph's top is usually negative. The uv rectangle is an origin and size in fractions of the
  // atlas.
  glyph.box = {packed->xoff, packed->yoff, packed->xoff2 - packed->xoff, packed->yoff2 - packed->yoff};
  glyph.uv = {packed->x0 / w, packed->y0 / h, (packed->x1 - packed->x0) / w, (packed->y1 - packed->y0) / h};
  glyph.advance = packed->xadvance;
  return glyph;
}

float Font::kerning(const GlyphAtlas& atlas, char32_t left, char32_t right) const {
  const float scale = impl_->bakedFor(atlas).scale;
  return static_cast<float>(impl_->unscaledKerning(left, right)) * scale;
}

std::filesystem::path defaultFontPath(const std::filesystem::path& contentDir) {
  const auto bundled = contentDir / "fonts" / "DejaVuSans.ttf";
  if (std::filesystem::exists(bundled)) return bundled;
  // Returned without checking that it exists; a missing file shows up as nullptr from Font::load.
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Malformed input never stops decoding: a bad sequence yields one replacement character and
// decoding resumes at the very next byte, so valid text after it survives. For C3 A9 the lead
// keeps its low five bits, 3, and 3 << 6 | 0x29 gives 0xE9.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= text.size();
    if (extra < 0 || truncated) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest value each length may encode, which turns away overlong forms: C0 80 would
    // decode to 0, below 0x80, and so becomes two replacement characters. Surrogates and values
    // past 0x10FFFF are refused too.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (!valid || cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct StyledChar {
  char32_t codePoint;
  Color colour;
};

// Half-open range of character indices. The newline or space at which a line breaks belongs to
// neither line.
struct LineSpan {
  size_t begin;
  size_t end;
  float width;
};

std::vector<StyledChar> styledChars(std::string_view markup, Color base) {
  std::vector<StyledChar> chars;
  for (const auto& run : parseColourMarkup(markup, base)) {
    // Tabs become spaces here, so they wrap and measure as one.
    for (char32_t cp : decodeUtf8(run.text)) chars.push_back({cp == U'\t' ? U' ' : cp, run.colour});
  }
  return chars;
}

class LineBreaker {
 public:
  LineBreaker(Font& font, const GlyphAtlas& atlas, const std::vector<StyledChar>& chars)
      : font_(font), atlas_(atlas), chars_(chars) {}

  // How far the pen moves for chars_[i] on a line that starts at `lineStart`.
  float advanceAt(size_t i, size_t lineStart) const {
    float advance = font_.glyph(atlas_, chars_[i].codePoint).advance;
    // The first character of a line gets no kerning, so its advance has to be worked out again
    // when a wrap moves it to a line start.
    if (i > lineStart) advance += font_.kerning(atlas_, chars_[i - 1].codePoint, chars_[i].codePoint);
    return advance;
  }

  // Width of [begin, end) without its trailing spaces, which do not show.
  float width(size_t begin, size_t end) const {
    while (end > begin && chars_[end - 1].codePoint == U' ') --end;
    float total = 0;
    for (size_t i = begin; i < end; ++i) total += advanceAt(i, begin);
    return total;
  }

  // Greedy wrapping: a line is broken at its last space, or before the current character if it has
  // none. With characters 10 wide, no kerning and a wrap width of 50, "ab cdef" overflows at "e",
  // closes "ab" and carries "cd" over with the pen at 20. A width of 0 or less wraps nothing, and
  // empty text gives no lines.
  std::vector<LineSpan> lines(float wrapWidth) const {
    std::vector<LineSpan> spans;
    if (chars_.empty()) return spans;
    auto close = [&](size_t begin, size_t end) { spans.push_back({begin, end, width(begin, end)}); };
    size_t lineStart = 0;
    size_t lastSpace = SIZE_MAX;
    float pen = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
      const char32_t cp = chars_[i].codePoint;
      if (cp == U'\n') {
        close(lineStart, i);
        lineStart = i + 1;
        lastSpace = SIZE_MAX;
        pen = 0;
        continue;
      }
      float advance = advanceAt(i, lineStart);
      // Spaces may hang past the edge, as they do not show at a line's end. Requiring i >
      // lineStart leaves at least one character on a line, however narrow the width.
      if (wrapWidth > 0 && cp != U' ' && i > lineStart && pen + advance > wrapWidth) {
        if (lastSpace != SIZE_MAX) {
          close(lineStart, lastSpace);
          lineStart = lastSpace + 1;
        } else {
          close(lineStart, i);
          lineStart = i;
        }
        lastSpace = SIZE_MAX;
        // Measures what was carried over afresh, because its first character has lost its kerning.
        // No space lies in that stretch, so width() trims nothing from it.
        pen = lineStart < i ? width(lineStart, i) : 0;
        advance = advanceAt(i, lineStart);
      }
      if (cp == U' ') lastSpace = i;
      pen += advance;
    }
    // Text ending in a newline gets a last, empty line here, so "a\n" is two lines high.
    close(lineStart, chars_.size());
    return spans;
  }

 private:
  Font& font_;
  const GlyphAtlas& atlas_;
  const std::vector<StyledChar>& chars_;
};

float alignOffset(float space, float used, int alignment) {
  // 0 aligns to the start, 1 to the centre, anything else to the end. Oversized content gives a
  // negative offset: 140 centred in 100 starts at -20 and overhangs both sides equally.
  return alignment == 0 ? 0 : alignment == 1 ? (space - used) * 0.5f : space - used;
}

Vec2 blockSize(const std::vector<LineSpan>& lines, float lineHeight) {
  float widest = 0;
  for (const auto& line : lines) widest = std::max(widest, line.width);
  return {widest, lineHeight * static_cast<float>(lines.size())};
}

}  // namespace

namespace {

// Walks the laid-out text: for each character on a line, where the pen stands on its baseline and
// the line's top. Characters that start no line position (the line breaks) are passed over.
template <class Visit>
Vec2 placeCharacters(Font& font, const GlyphAtlas& atlas, const std::vector<StyledChar>& chars, const UiText& text,
                     int& lineCount, Visit visit) {
  const LineBreaker breaker(font, atlas, chars);
  const auto lines = breaker.lines(text.wrap ? text.rect.width : 0);
  const float lineHeight = atlas.lineHeight() * text.lineSpacing;
  const Vec2 size = blockSize(lines, lineHeight);
  lineCount = static_cast<int>(lines.size());
  const float top = text.rect.y + alignOffset(text.rect.height, size.y, static_cast<int>(text.vAlign));
  for (size_t k = 0; k < lines.size(); ++k) {
    const auto& line = lines[k];
    const float lineTop = top + static_cast<float>(k) * lineHeight;
    // A whole-pixel baseline keeps glyph rows lined up with the atlas's texels. The pen stays
    // fractional, so rounding errors do not add up along the line.
    const float baseline = std::round(lineTop + atlas.ascent);
    float pen = text.rect.x + alignOffset(text.rect.width, line.width, static_cast<int>(text.hAlign));
    for (size_t i = line.begin; i < line.end; ++i) {
      // Must move the pen exactly as LineBreaker::advanceAt does, or lines would not fill the
      // widths they were aligned by.
      if (i > line.begin) pen += font.kerning(atlas, chars[i - 1].codePoint, chars[i].codePoint);
      const Glyph glyph = font.glyph(atlas, chars[i].codePoint);
      visit(i, glyph, pen, baseline, lineTop, lineHeight);
      pen += glyph.advance;
    }
  }
  return size;
}

}  // namespace

TextLayout layoutText(Font& font, const UiText& text) {
  const GlyphAtlas& atlas = font.atlas(text.fontSize);
  const auto chars = styledChars(text.text, text.colour);
  TextLayout layout;
  layout.atlasPixelSize = atlas.pixelSize;
  layout.size = placeCharacters(font, atlas, chars, text, layout.lineCount,
                                [&](size_t i, const Glyph& glyph, float pen, float baseline, float, float) {
                                  // Spaces and fully transparent characters produce no quad, so
                                  // positions in the glyph list do not match character indices.
                                  if (!glyph.visible() || chars[i].colour.a <= 0) return;
                                  const Rect screen{std::round(pen + glyph.box.x), baseline + glyph.box.y,
                                                    glyph.box.width, glyph.box.height};
                                  layout.glyphs.push_back({screen, glyph.uv, chars[i].colour});
                                });
  return layout;
}

std::vector<Rect> characterBoxes(Font& font, const UiText& text) {
  const GlyphAtlas& atlas = font.atlas(text.fontSize);
  const auto chars = styledChars(text.text, text.colour);
  // One box per decoded character, in the same order as visibleCharacters. Those that sit on no
  // line, such as newlines and the spaces wrapped at, keep a default Rect.
  std::vector<Rect> boxes(chars.size());
  int lines = 0;
  placeCharacters(font, atlas, chars, text, lines,
                  [&](size_t i, const Glyph& glyph, float pen, float, float lineTop, float lineHeight) {
                    boxes[i] = {pen, lineTop, glyph.advance, lineHeight};
                  });
  return boxes;
}

// Spaces and newlines are included; what is left out is the colour markup.
std::u32string visibleCharacters(std::string_view markup) {
  std::u32string out;
  for (const StyledChar& c : styledChars(markup, Color{})) out.push_back(c.codePoint);
  return out;
}

// Uses the plain line height, without the lineSpacing factor that layoutText applies, so the
// heights agree only when that factor is 1.
Vec2 measureText(Font& font, std::string_view markup, float fontSize, float wrapWidth) {
  const GlyphAtlas& atlas = font.atlas(fontSize);
  const auto chars = styledChars(markup, Color{});
  const auto lines = LineBreaker(font, atlas, chars).lines(wrapWidth);
  return blockSize(lines, atlas.lineHeight());
}

}  // namespace render
