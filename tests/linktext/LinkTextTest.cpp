// The link text kit: links read from the markup, the text shown, and clicks hit-tested per link
// where the renderer lays the words out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/TempContent.h"
#include "engine/ui/Text.h"
#include "linktext/LinkText.h"
#include "render/Text.h"

namespace {

namespace fs = std::filesystem;
using linktext::LinkText;

// These must match the scene text in OneLine, which repeats the same numbers as literals: position
// [100, -200] and fontSize 24. Changing one side alone moves the measured points off the words.
constexpr float kLeft = 100, kTop = 200, kFontSize = 24;

// One line of text, upper left at (100, 200) on a 1280 × 720 screen, 24 pixels high.
class OneLine {
 public:
  // Builds a one-text scene around the markup and loads it. Failures here use EXPECT because
  // ASSERT returns from its function, which a constructor does not allow; a failed load is
  // therefore reported and construction goes on.
  explicit OneLine(const std::string& markup) {
    // The temporary content gets the real fonts folder by link, so a font found through it is the
    // same file that is loaded below for measuring.
    fs::create_directory_symlink(fs::path(TORVANE_CONTENT_DIR) / "fonts", fs::path(content_.dir()) / "fonts");
    // Anchor and pivot are both the upper left corner and y grows upwards here, so -200 puts the
    // top of the text 200 pixels down. Dumping the markup as JSON quotes and escapes it, which a
    // case such as <link="two words"> needs.
    content_.scene("Text", R"([{"id": "c", "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": "t", "name": "Links", "parent": "c", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [100, -200], "sizeDelta": [1000, 40]}},
        {"type": "Text", "fields": {"fontSize": 24}},
        {"type": "LinkText", "fields": {"markup": )" + engine::Json(markup).dump() + "}}]}]");
    engine_ = content_.engine();
    EXPECT_TRUE(engine_->loadSceneNow("Text"));
    font_ = render::Font::load(fs::path(TORVANE_CONTENT_DIR) / "fonts" / "DejaVuSans.ttf");
  }
  LinkText& links() { return *engine_->findByPath("Canvas/Links")->getComponent<LinkText>(); }
  engine::Engine& engine() { return *engine_; }
  // The screen x where the visible text `before` ends, measured on its own.
  float xAfter(const std::string& before) { return kLeft + render::measureText(*font_, before, kFontSize).x; }
  // The default y is half the font size below the top, so it runs through the middle of the line.
  // The result is null where no link lies.
  const LinkText::Link* at(float x, float y = kTop + 12) { return links().linkAt({x, y}); }

 private:
  // Declared before the engine so that it is destroyed after it.
  enginetest::TempContent content_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::Font> font_;
};

}  // namespace

// Positions count characters of the visible text, not bytes of the markup: "Read " puts the first
// link at 5, and "café" counts 4 though it takes 5 bytes. An unclosed link runs to the end, a new
// link ends the one before, a stray closing tag vanishes and an unfinished tag stays as plain
// text.
TEST(LinkMarkup, NamesEachLinkAndShowsItsWordsInTheLinkColour) {
  struct Case {
    const char* markup;
    const char* visible;
    std::vector<std::tuple<std::string, std::string, std::size_t, std::size_t>> links;
  };
  const std::vector<Case> cases = {
      {"Read <link=a>this</link> now", "Read this now", {{"a", "this", 5, 4}}},
      {"<link=\"two words\">go</link>", "go", {{"two words", "go", 0, 2}}},
      {"a <link=b>runs to the end", "a runs to the end", {{"b", "runs to the end", 2, 15}}},
      {"a</link>b", "ab", {}},
      {"<link=a>x<link=b>y</link>!", "xy!", {{"a", "x", 0, 1}, {"b", "y", 1, 1}}},
      {"a <link=b", "a <link=b", {}},
      {"<color=red>r</color> <link=k>caf\xc3\xa9</link>", "r caf\xc3\xa9", {{"k", "caf\xc3\xa9", 2, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    OneLine text(c.markup);
    const LinkText& links = text.links();
    // The shown text still carries colour tags, so they are stripped before comparing.
    EXPECT_EQ(engine::Text::stripMarkup(links.shownText()), c.visible);
    // Stops here on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(links.links().size(), c.links.size());
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      const auto& [name, words, first, count] = c.links[i];
      EXPECT_EQ(links.links()[i].name, name);
      EXPECT_EQ(links.links()[i].words, words);
      EXPECT_EQ(links.links()[i].first, first);
      EXPECT_EQ(links.links()[i].count, count);
    }
    if (!c.links.empty()) {
      EXPECT_NE(links.shownText().find("<color=#73b8ffff>"), std::string::npos);
    }
  }
}

TEST(LinkHits, FindTheLinkUnderThePointAndNoneBesideIt) {
  OneLine text("See <link=terms>the terms</link> and <link=privacy>our policy</link>.");
  EXPECT_EQ(text.at(text.xAfter("See the te"))->name, "terms");
  EXPECT_EQ(text.at(text.xAfter("See the terms and our p"))->name, "privacy");
  EXPECT_EQ(text.at(text.xAfter("S")), nullptr);
  // This x falls within "and", between the two links.
  EXPECT_EQ(text.at(text.xAfter("See the terms an")), nullptr);
  EXPECT_EQ(text.at(text.xAfter("See the terms and our policy.") + 30), nullptr);
  EXPECT_EQ(text.at(text.xAfter("See the te"), kTop - 10), nullptr);  // above the text
  // No frame runs between the new markup and the query, so the old links must be gone at once.
  text.links().setMarkup("plain words");
  EXPECT_EQ(text.at(text.xAfter("pl")), nullptr);
}

// A real click (the mouse pressed and released on the words) raises the event with the link's name.
TEST(LinkHits, AClickOnALinkRaisesTheLinkClickWithItsName) {
  OneLine text("See <link=terms>the terms</link> and <link=privacy>our policy</link>.");
  std::vector<std::string> clicked;
  text.links().linkClicked.connect(text.links(), [&](const std::string& name) { clicked.push_back(name); });
  engine::Driver driver(text.engine());
  // The pointer is placed before the button goes down, and the frame then lets the engine handle
  // the click.
  auto clickAt = [&](float x) {
    driver.handle({{"cmd", "mouse"}, {"x", x}, {"y", kTop + 12}});
    driver.handle({{"cmd", "key"}, {"key", "Mouse0"}});
    text.engine().runFrames(1);
  };
  clickAt(text.xAfter("See the terms and our po"));
  // Lands on "and", so it adds nothing to the list.
  clickAt(text.xAfter("See the terms a"));
  clickAt(text.xAfter("See th"));
  EXPECT_EQ(clicked, (std::vector<std::string>{"privacy", "terms"}));
  text.links().setEnabled(false);  // the listener goes with it
  text.links().setEnabled(true);
  // The same spot gave "terms" before, so an unchanged count shows that enabling again does not
  // bring the listener back.
  clickAt(text.xAfter("See th"));
  EXPECT_EQ(clicked.size(), 2u);
}
