// The rating popup of the main menu: the stars and the two sections, the rating link, the feedback
// mail and its escaping, the preference written once rated, and what the rating kit is told.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "menus/StarsPopup.h"
#include "rating/RateThisApp.h"

using menustest::MenuRun;
using torvane::StarsPopup;

// Cases compare the exact string, so the hex digits must be lower case: "=" gives %3d, not %3D. A
// space turns into %20 and a real plus sign into %2b, so the two stay apart in the mail. Text is
// escaped byte by byte: the two UTF-8 bytes c3 a9 of one accented letter become %c3%a9. The last
// case lists punctuation that passes through unchanged.
TEST(MailEscaping, EscapesAsFormsDoWithSpacesAsPercentTwenty) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  for (const Case& c : {Case{"", ""}, Case{"Torvane 3", "Torvane%203"}, Case{"Great game!", "Great%20game%21"},
                        Case{"say \"hi\" & 'bye'", "say%20%22hi%22%20%26%20%27bye%27"},
                        Case{"1+1=2; a/b\\c?", "1%2b1%3d2%3b%20a%2fb%5cc%3f"},
                        Case{"line one\nline two\t.", "line%20one%0aline%20two%09."},
                        Case{"caf\xc3\xa9 \xe2\x82\xac", "caf%c3%a9%20%e2%82%ac"},
                        Case{"@#$%^{}|[]`<>:,", "%40%23%24%25%5e%7b%7d%7c%5b%5d%60%3c%3e%3a%2c"},
                        Case{"keep-this_.~*()", "keep-this_.~*()"}}) {
    EXPECT_EQ(StarsPopup::MyEscapeURL(c.text), c.escaped) << c.text;
  }
}

// Digits are read from the first underscore up to the next character that is no digit, so
// "Star_12_lit" gives 12. A name without digits there gives nullopt rather than 0, because 0 is
// itself a valid index, the first star's.
TEST(StarNames, CarryTheIndexAfterTheFirstUnderscore) {
  EXPECT_EQ(StarsPopup::starIndex("Star_0"), 0);
  EXPECT_EQ(StarsPopup::starIndex("Star_4"), 4);
  EXPECT_EQ(StarsPopup::starIndex("Star_12_lit"), 12);
  EXPECT_EQ(StarsPopup::starIndex("Star"), std::nullopt);
  EXPECT_EQ(StarsPopup::starIndex("Star_"), std::nullopt);
  EXPECT_EQ(StarsPopup::starIndex("Star_x"), std::nullopt);
}

namespace {

const std::string kPopup = "DialogCanvas/RatePopup";
// Built from kPopup, so it has to stay below it: constants of one source file are initialised from
// top to bottom.
const std::string kWindow = kPopup + "/Window";

struct RatingPopup : ::testing::Test {
  // Goes through the menu's own button, with a frame before the click and one after it, so each
  // test body starts with the popup already open.
  void SetUp() override {
    run.load("Mainmenu");
    run.frames(1);
    run.click("MenuCanvas/RateButton");
    run.frames(1);
  }
  // Counts from zero: star(2) taps the third star.
  void star(int i) { run.click(kWindow + "/Stars/Star_" + std::to_string(i)); }
  // Reads the Lit child of each star from left to right, so entry i of the result belongs to
  // star(i).
  std::vector<bool> lit() {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(run.at(kWindow + "/Stars/Star_" + std::to_string(i) + "/Lit").activeSelf());
    return out;
  }
  // Whether Send can be pressed, which is a matter of the button's interactable flag and not of
  // its being shown.
  bool sendable() { return run.component<engine::Button>(kWindow + "/Buttons/SendButton").interactable; }
  rating::RateThisApp& kit() { return rating::RateThisApp::of(run.engine()); }
  MenuRun run;
};

}  // namespace

// Before the first tap neither section is chosen, so both stay hidden and Send is disabled.
TEST_F(RatingPopup, OpensWithNoStarLitAndNothingToSend) {
  EXPECT_EQ(lit(), std::vector<bool>(5, false));
  EXPECT_FALSE(sendable());
  EXPECT_FALSE(run.shown(kWindow + "/RateSection"));
  EXPECT_FALSE(run.shown(kWindow + "/FeedbackSection"));
}

// With the threshold at the fourth star: the first three ask for feedback, the last two for a rating.
TEST_F(RatingPopup, TheStarTappedLightsThoseUpToItAndPicksTheSection) {
  // The order crosses the threshold at every step after the first, up and down in turn. Going from
  // 3 to 0 therefore also proves that stars lit earlier go dark and that the rating section gives
  // way to the feedback section.
  for (int i : {1, 3, 0, 4, 2}) {
    SCOPED_TRACE(i);
    star(i);
    std::vector<bool> expected(5, false);
    // The tapped star is included: i = 3 expects four lit stars and one dark one.
    for (int k = 0; k <= i; ++k) expected[static_cast<std::size_t>(k)] = true;
    EXPECT_EQ(lit(), expected);
    EXPECT_EQ(run.shown(kWindow + "/RateSection"), i >= 3);
    EXPECT_EQ(run.shown(kWindow + "/FeedbackSection"), i < 3);
    EXPECT_TRUE(sendable());
  }
}

TEST_F(RatingPopup, SendingAHighRatingOpensTheStoreStoresTheKeyAndSilencesTheKit) {
  star(4);
  run.click(kWindow + "/Buttons/SendButton");
  EXPECT_FALSE(run.shown(kPopup));
  EXPECT_EQ(run.urls(), std::vector<std::string>{"https://torvane.example/store/torvane"});
  // A missing key reads as the default 0, so 1 shows that the key was really written.
  EXPECT_EQ(run.engine().prefs().getInt("rateusdone", 0), 1);
  EXPECT_TRUE(kit().stopped());
}

// The same button as for a high rating; the star alone decides whether a link opens. Here the list
// of opened links must stay empty.
TEST_F(RatingPopup, SendingALowRatingOnlyClosesStoresTheKeyAndSilencesTheKit) {
  star(1);
  run.click(kWindow + "/Buttons/SendButton");
  EXPECT_FALSE(run.shown(kPopup));
  EXPECT_TRUE(run.urls().empty());
  EXPECT_EQ(run.engine().prefs().getInt("rateusdone", 0), 1);
  EXPECT_TRUE(kit().stopped());
}

// Third star, two words and an exclamation mark typed into the form.
TEST_F(RatingPopup, FeedbackOpensAnEscapedMailToTheDeveloper) {
  // Index 2 appears in the mail's subject as 3, the number of stars a person would count. Subject
  // and body are escaped separately, while the "&" between them stays bare as the separator.
  star(2);
  run.click(kWindow + "/FeedbackSection/WriteButton");
  EXPECT_TRUE(run.shown(kWindow + "/FeedbackForm"));
  // The click comes before the typing so that the text has an input field to go to.
  run.click(kWindow + "/FeedbackForm/Message");
  run.send({{"cmd", "type"}, {"text", "Nice game!"}});
  run.click(kWindow + "/FeedbackForm/Buttons/SendMailButton");
  EXPECT_FALSE(run.shown(kPopup));
  EXPECT_EQ(run.urls(), std::vector<std::string>{"mailto:feedback@torvane.example?subject=Torvane%203&body=Nice%20game%21"});
  EXPECT_EQ(run.engine().prefs().getInt("rateusdone", 0), 1);
  EXPECT_FALSE(kit().stopped());  // a mail does not silence the kit
  // After a mail the reopened popup shows neither the section nor the form that was left open.
  run.click("MenuCanvas/RateButton");
  EXPECT_FALSE(run.shown(kWindow + "/FeedbackSection"));
  EXPECT_FALSE(run.shown(kWindow + "/FeedbackForm"));
}

// The body parameter stays in the link with nothing after its equals sign.
TEST_F(RatingPopup, AnEmptyFeedbackSendsAnEmptyBody) {
  star(0);
  run.click(kWindow + "/FeedbackSection/WriteButton");
  run.click(kWindow + "/FeedbackForm/Buttons/SendMailButton");
  EXPECT_EQ(run.urls(), std::vector<std::string>{"mailto:feedback@torvane.example?subject=Torvane%201&body="});
}

// Every exit closes at once; the kit hears of it once the state that was playing has had its length.
TEST_F(RatingPopup, NotNowClosesAndTellsTheKitAfterTheOpeningState) {
  // Read while the popup is still open, since the wait below depends on the state playing at the
  // moment of closing.
  const float length = run.component<engine::Animator>(kPopup).currentState(0).length;
  EXPECT_GT(length, 0);
  star(3);
  run.click(kWindow + "/Buttons/NotNowButton");
  EXPECT_FALSE(run.shown(kPopup));
  // Checked before time advances, so a notice sent together with the closing would fail here.
  EXPECT_EQ(kit().closedNotices(), 0);
  run.seconds(length + 0.05);
  EXPECT_EQ(kit().closedNotices(), 1);
  EXPECT_FALSE(kit().stopped());
  EXPECT_EQ(run.engine().prefs().getInt("rateusdone", 0), 0);

  // Reopened in the same visit, the popup keeps the earlier choice.
  run.click("MenuCanvas/RateButton");
  run.frames(1);
  EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_TRUE(sendable());
}

// Stopping the kit and being rated are separate facts: this exit stops the kit but leaves the key
// unwritten.
TEST_F(RatingPopup, NeverStopsTheKitsPromptForGood) {
  run.click(kWindow + "/Buttons/NeverButton");
  EXPECT_FALSE(run.shown(kPopup));
  EXPECT_TRUE(kit().stopped());
  EXPECT_EQ(run.engine().prefs().getInt("rateusdone", 0), 0);
}
