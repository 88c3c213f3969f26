/*
 * Checks how colour values are parsed and how marked-up text is cut into runs of one colour each.
 * The value tests cover the names and hex forms that a tag may hold. The markup tests then compare
 * whole lists of runs, including what happens to tags that are malformed, unknown or left open.
 */
#include "render/Markup.h"

#include <gtest/gtest.h>

namespace render {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(ColourValue, NamesAndHexFormsParse) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Short hex forms double each digit, so the 8 in #f008 means 88 hex, which is 136.
  const Case cases[] = {
      {"red", {1, 0, 0, 1}},
      {"ORANGE", {1, 165 / 255.0f, 0, 1}},
      {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"#00ff80", {0, 1, 128 / 255.0f, 1}},
      {"#FF000080", {1, 0, 0, 128 / 255.0f}},
      {"#0f0", {0, 1, 0, 1}},
      {"#f008", {1, 0, 0, 136 / 255.0f}},
  };
  for (const Case& c : cases) {
    const auto colour = parseColourValue(c.text);
    ASSERT_TRUE(colour) << c.text;
    EXPECT_NEAR(colour->r, c.expected.r, 1e-6) << c.text;
    EXPECT_NEAR(colour->g, c.expected.g, 1e-6) << c.text;
    EXPECT_NEAR(colour->b, c.expected.b, 1e-6) << c.text;
    EXPECT_NEAR(colour->a, c.expected.a, 1e-6) << c.text;
  }
}

TEST(ColourValue, MalformedValuesAreRefused) {
  // Hex values of 1, 2, 4, 5 or 6 digits are not the point here: 5 and 7 digits, non-hex letters,
  // an empty value and a name with extra letters must all fail.
  for (const char* text : {"", "#", "#12345", "#ggg", "#1234567", "reddish", "#ff00ff0"})
    EXPECT_FALSE(parseColourValue(text)) << text;
}

TEST(ColourMarkup, SplitsTextIntoColouredRuns) {
  struct Case {
    const char* name;
    const char* markup;
    std::vector<StyledRun> expected;
  };
  const Color green{0, 128 / 255.0f, 0, 1};
  const Case cases[] = {
      {"plain", "Score 10", {{"Score 10", kWhite}}},
      {"marked word", "You <color=red>lose</color> 50", {{"You ", kWhite}, {"lose", kRed}, {" 50", kWhite}}},
      {"quoted value", "<color=\"red\">x</color>", {{"x", kRed}}},
      {"nested", "<color=red>a<color=green>b</color>c</color>d",
       {{"a", kRed}, {"b", green}, {"c", kRed}, {"d", kWhite}}},
      {"unclosed runs to the end", "<color=red>9 s", {{"9 s", kRed}}},
      {"stray close dropped", "a</color>b", {{"ab", kWhite}}},
      {"style tags drawn plain", "<b>bold</b> <i>it</i> <size=20>big</size>", {{"bold it big", kWhite}}},
      {"unknown tag kept", "a <blink>b", {{"a <blink>b", kWhite}}},
      {"bad colour kept", "<color=nope>x</color>", {{"<color=nope>x", kWhite}}},
      {"unterminated tag kept", "1 < 2", {{"1 < 2", kWhite}}},
      {"empty", "", {}},
  };
  // Runs are compared whole, so text on both sides of a dropped tag must come back joined in one
  // run.
  for (const Case& c : cases) EXPECT_EQ(parseColourMarkup(c.markup, kWhite), c.expected) << c.name;
}

TEST(ColourMarkup, TagColoursFadeWithTheText) {
  const Color halfWhite{1, 1, 1, 0.5f};
  const auto runs = parseColourMarkup("a<color=#ff000080>b</color>", halfWhite);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].colour.a, 0.5f);
  // The tag's alpha is multiplied by the text's: 0.5 × 128 / 255 is about 0.251. Red stays 1, so
  // the fade is not mixed into the colour.
  EXPECT_NEAR(runs[1].colour.a, 0.5f * 128 / 255.0f, 1e-6);
  EXPECT_EQ(runs[1].colour.r, 1.0f);
}

}  // namespace
}  // namespace render
