/*
 * Checks text measuring, layout and per-character boxes against one another with a real font, and
 * UTF-8 decoding on its own. The font is loaded once for the suite, and the fixture's tests share
 * it through a static pointer. Most expectations are relations, not fixed sizes: a width or line
 * height from measureText predicts what wrapping or layoutText gives. Fixed pixel slack appears
 * where a glyph's ink can differ from the pen position.
 */
#include "render/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace render {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // The static raw pointer owns the font from release() until TearDownTestSuite deletes it. A
  // failed load gives null, which release() passes on for SetUp to catch.
  static void SetUpTestSuite() { font = Font::load(defaultFontPath(TORVANE_CONTENT_DIR)).release(); }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
  // dereference font without checking it.
  void SetUp() override { ASSERT_NE(font, nullptr) << "the UI font did not load"; }

  static UiText text(std::string content, Rect rect = {0, 0, 400, 200}) {
    UiText t;
    t.text = std::move(content);
    t.rect = rect;
    t.fontSize = 20;
    return t;
  }
  // Takes the minimum over all glyphs because wrapped or aligned lines can start at different
  // places. With no glyphs it returns 1e9.
  static float left(const TextLayout& layout) {
    float x = 1e9f;
    for (const auto& g : layout.glyphs) x = std::min(x, g.screen.x);
    return x;
  }
  // The last glyph need not be the rightmost one once text wraps, so every glyph's right edge is
  // compared.
  static float right(const TextLayout& layout) {
    float x = -1e9f;
    for (const auto& g : layout.glyphs) x = std::max(x, g.screen.x + g.screen.width);
    return x;
  }

  static Font* font;
};
Font* TextLayoutTest::font = nullptr;

// Each character's box holds the glyph drawn for it, wrapped and aligned as the text is drawn;
// line breaks and the spaces a line was wrapped at take no place.
TEST_F(TextLayoutTest, CharacterBoxesHoldTheGlyphsWhereTheyAreDrawn) {
  // The 80-pixel width forces a wrap after "Hello" and the newline adds a break of its own. Box
  // indices count visible characters without the tags: 0 to 4 are "Hello", 5 is the space, 6 is
  // 'w' and 14 is the newline.
  UiText t = text("Hello <color=red>world</color> of\nlinks", {50, 40, 80, 300});
  t.hAlign = HAlign::Center;
  const std::u32string chars = visibleCharacters(t.text);
  ASSERT_EQ(chars, U"Hello world of\nlinks");
  const std::vector<Rect> boxes = characterBoxes(*font, t);
  ASSERT_EQ(boxes.size(), chars.size());
  const TextLayout layout = layoutText(*font, t);
  // Advances only for characters that have ink, since the layout holds no glyph for a space or a
  // newline. That keeps it in step with the character index.
  std::size_t glyph = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Rect& b = boxes[i];
    if (chars[i] == U' ' || chars[i] == U'\n') continue;
    ASSERT_LT(glyph, layout.glyphs.size());
    const Rect& g = layout.glyphs[glyph++].screen;
    EXPECT_LE(b.y, g.y) << i;
    EXPECT_GE(b.y + b.height, g.y + g.height) << i;
    // The glyph's centre must fall inside the box widened by one pixel on each side, so slight
    // overhang passes but a neighbour's box does not.
    EXPECT_NEAR(b.x + b.width * 0.5f, g.x + g.width * 0.5f, b.width * 0.5f + 1) << i;
  }
  EXPECT_EQ(glyph, layout.glyphs.size());
  EXPECT_EQ(boxes[14].width, 0);  // the line break
  EXPECT_GT(boxes[6].y, boxes[0].y);  // "world" wrapped onto the second line
  EXPECT_EQ(boxes[5].width, 0);      // at the space after "Hello"
}

TEST_F(TextLayoutTest, MissingFontFileGivesNoFont) { EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr); }

TEST_F(TextLayoutTest, MeasureGrowsWithTextAndIgnoresMarkup) {
  const Vec2 short_ = measureText(*font, "Hi", 20);
  const Vec2 long_ = measureText(*font, "Hi there", 20);
  EXPECT_GT(short_.x, 0);
  EXPECT_GT(long_.x, short_.x);
  EXPECT_EQ(short_.y, long_.y);
  EXPECT_EQ(measureText(*font, "Hi <color=red>there</color>", 20), long_);
  EXPECT_EQ(measureText(*font, "", 20), Vec2(0, 0));
  // Twice the font size should give about twice the width; 1.8 leaves room for rounding.
  EXPECT_GT(measureText(*font, "Hi", 40).x, short_.x * 1.8f);
}

TEST_F(TextLayoutTest, NewlinesAndWrappingMakeLines) {
  const float lineHeight = measureText(*font, "x", 20).y;
  // Three newlines make four lines, and the empty one between "two" and "four" takes a full line
  // height.
  EXPECT_EQ(measureText(*font, "one\ntwo\n\nfour", 20).y, 4 * lineHeight);
  // One pixel more than a pair of words needs lets each pair fit on a line but not a third word,
  // so four words make two lines.
  const float width = measureText(*font, "alpha beta", 20).x;
  const Vec2 wrapped = measureText(*font, "alpha beta alpha beta", 20, width + 1);
  EXPECT_EQ(wrapped.y, 2 * lineHeight);
  EXPECT_LE(wrapped.x, width + 1);
  // A word wider than the box is broken inside it rather than overflowing.
  const Vec2 broken = measureText(*font, "abcdefghijklmnop", 20, 40);
  EXPECT_GT(broken.y, lineHeight);
  EXPECT_LE(broken.x, 40);
}

TEST_F(TextLayoutTest, GlyphsStayInsideTheirWrappedRect) {
  const TextLayout layout = layoutText(*font, text("the quick brown fox jumps over the lazy dog", {10, 20, 120, 200}));
  EXPECT_GT(layout.lineCount, 2);
  // Ink may hang a pixel past the pen, as a 'j' does.
  EXPECT_GE(left(layout), 10 - 1);
  EXPECT_LE(right(layout), 10 + 120 + 1);
  for (const auto& g : layout.glyphs) EXPECT_GE(g.screen.y, 20);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
  const Rect rect{0, 0, 300, 100};
  UiText t = text("Align", rect);
  const float width = measureText(*font, "Align", 20).x;
  struct Case {
    HAlign h;
    VAlign v;
    float expectedLeft;
  };
  for (const Case& c : {Case{HAlign::Left, VAlign::Top, 0}, Case{HAlign::Center, VAlign::Middle, (300 - width) / 2},
                        Case{HAlign::Right, VAlign::Bottom, 300 - width}}) {
    t.hAlign = c.h;
    t.vAlign = c.v;
    const TextLayout layout = layoutText(*font, t);
    // The first glyph's ink starts a pixel or two after the pen.
    EXPECT_NEAR(left(layout), c.expectedLeft, 3) << static_cast<int>(c.h);
  }
  // Comparing the same glyph at both alignments cancels its ink offset. What is left is the free
  // height: 100 minus the height of one line.
  t.vAlign = VAlign::Top;
  const float topY = layoutText(*font, t).glyphs.front().screen.y;
  t.vAlign = VAlign::Bottom;
  const float bottomY = layoutText(*font, t).glyphs.front().screen.y;
  EXPECT_NEAR(bottomY - topY, 100 - measureText(*font, "Align", 20).y, 1);
}

TEST_F(TextLayoutTest, MarkupColoursTheirGlyphs) {
  UiText t = text("ab<color=red>cd</color>");
  // Blue as the base colour tells unmarked glyphs from red ones. Glyph 2 is 'c', the first inside
  // the tags.
  t.colour = {0, 0, 1, 1};
  const TextLayout layout = layoutText(*font, t);
  ASSERT_EQ(layout.glyphs.size(), 4u);
  EXPECT_EQ(layout.glyphs[0].colour, (Color{0, 0, 1, 1}));
  EXPECT_EQ(layout.glyphs[2].colour, (Color{1, 0, 0, 1}));
  EXPECT_LT(layout.glyphs[1].screen.x, layout.glyphs[2].screen.x);
}

TEST_F(TextLayoutTest, UnknownCharactersStillDraw) {
  // A CJK ideograph is not baked: it is drawn as '?', with the same advance.
  EXPECT_EQ(measureText(*font, "\xe4\xb8\xad", 20), measureText(*font, "?", 20));
  // Three bytes form one character, so one glyph is expected, not three.
  EXPECT_EQ(layoutText(*font, text("\xe4\xb8\xad")).glyphs.size(), 1u);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(decodeUtf8("a\xc3\xa9\xe2\x82\xac"), U"a\u00e9\u20ac");
  EXPECT_EQ(decodeUtf8("\xf0\x9f\x98\x80"), U"\U0001F600");
  // The literal is split because a hex escape takes every hex digit that follows, and 'a' would be
  // read as part of it.
  EXPECT_EQ(decodeUtf8("\xff" "a"), U"\uFFFDa");
  EXPECT_EQ(decodeUtf8("\xc3"), U"\uFFFD");                 // cut short
  // 0xC0 cannot start a valid sequence, so it and the stray continuation byte are each replaced.
  EXPECT_EQ(decodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");       // overlong '/'
  EXPECT_EQ(decodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
}

}  // namespace
}  // namespace render
