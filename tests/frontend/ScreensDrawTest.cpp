// Every screen of a mission drawn the way the game draws it, at 1280 x 720, 1920 x 1080 and
// 800 x 600: each text lies on the screen and inside its own box, and the panels that share a
// screen do not cover one another. Level 1 is played through the driver from its story to the
// result screen; every level's start and win screens, and the survival arena's start, are drawn
// too; the result screen is also opened after a loss and on its own. Skips where no display can be
// had. With TORVANE_SCREEN_SHOTS=DIR the pictures are written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameTimeCorner.h"
#include "actors/MenuStartedContent.h"
#include "OffscreenView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "mission/CampaignLevel.h"
#include "mission/Pilot.h"
#include "render/FrameStats.h"
#include "render/Text.h"
#include "render/VirtualDisplay.h"
#include "story/StoryStarterPanel.h"

namespace {

using missiontest::Pilot;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600}};

// Two objects that must not cover each other while both are shown.
using Apart = std::pair<std::string, std::string>;

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  const engine::Rect both = a.clippedTo(b);
  return both.width > 0.5f && both.height > 0.5f;
}

std::string describe(const engine::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// The box the glyphs of a laid-out text take on the screen; none for a text without glyphs.
std::optional<render::Rect> inkOf(const render::TextLayout& layout) {
  std::optional<render::Rect> ink;
  for (const render::PlacedGlyph& g : layout.glyphs) {
    if (!ink) {
      ink = g.screen;
      continue;
    }
    const float x0 = std::min(ink->x, g.screen.x), y0 = std::min(ink->y, g.screen.y);
    const float x1 = std::max(ink->x + ink->width, g.screen.x + g.screen.width);
    const float y1 = std::max(ink->y + ink->height, g.screen.y + g.screen.height);
    ink = render::Rect{x0, y0, x1 - x0, y1 - y0};
  }
  return ink;
}

class Screens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto display = render::ensureDisplay();
    if (!display.available) {
      unavailable_ = display.message;
      return;
    }
    for (const Size& s : kSizes) views_.push_back(std::make_unique<frontendtest::OffscreenView>(s.width, s.height));
    font_ = render::Font::load(render::defaultFontPath(TORVANE_CONTENT_DIR));
  }
  static void TearDownTestSuite() {
    views_.clear();
    font_.reset();
  }
  void SetUp() override {
    if (!unavailable_.empty()) GTEST_SKIP() << "no display for drawing: " << unavailable_;
    ASSERT_TRUE(font_);
  }

  // Draws the screen at every size and checks it; `apart` names objects that must not overlap.
  void check(Pilot& p, const std::string& name, const std::vector<Apart>& apart = {}, bool frameTimes = false) {
    for (std::size_t i = 0; i < views_.size(); ++i) {
      const Size size = kSizes[i];
      SCOPED_TRACE(name + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      frontendtest::OffscreenView& view = *views_[i];
      engine::Engine& e = p.engine();
      e.application().screenWidth = size.width;
      e.application().screenHeight = size.height;
      engine::UiSystem::of(e).layout();
      view.draw(e);
      const std::size_t overlayAt = view.list.ui.size();
      if (frameTimes) {
        render::FrameTimeStats stats;
        stats.add(16.7);
        torvane::appendFrameTimeCorner(view.list, stats, size.width, size.height);
      }
      view.redraw();
      if (const char* dir = std::getenv("TORVANE_SCREEN_SHOTS"))
        view.save(std::string(dir) + "/" + name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
      textsFit(view.list, size);
      for (const auto& [a, b] : apart) keptApart(e, a, b);
      if (frameTimes) frameTimesClear(e, std::get<render::UiRect>(view.list.ui[overlayAt]).rect);
    }
  }

  // Each text is drawn on the screen, and a wrapped text inside its own box (a line that wraps
  // below its box runs into whatever is under it).
  // No text is written over another that is still in sight (a dialog's box drawn over the HUD
  // hides the HUD's texts under it), and no box drawn later covers a text in part: a text is hidden
  // whole or left whole, never cut (a banner's second line under a panel). What a modal dialog's
  // backdrop (a screen-wide shade) dims is behind the dialog, out of play.
  void textsFit(const render::DrawList& list, Size size) {
    const render::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    std::vector<std::pair<std::string, engine::Rect>> inks;
    for (const render::UiItem& item : list.ui) {
      if (const auto* shade = std::get_if<render::UiRect>(&item);
          shade && shade->colour.a >= 0.5f && inside(screen, shade->rect, 1)) {
        inks.clear();
        continue;
      }
      if (const auto* box = std::get_if<render::UiRect>(&item); box && box->colour.a > 0.6f) {
        for (const auto& [what, at] : inks)
          EXPECT_TRUE(!overlap(at, toEngine(box->rect)) || inside(toRender(at), box->rect, 1))
              << what << " " << describe(at) << " is cut by a box drawn over it " << describe(toEngine(box->rect));
        std::erase_if(inks, [&](const auto& ink) { return overlap(ink.second, toEngine(box->rect)); });
      }
      const auto* text = std::get_if<render::UiText>(&item);
      if (!text || text->clip) continue;
      const auto ink = inkOf(render::layoutText(*font_, *text));
      if (!ink) continue;
      const std::string what = "'" + text->text.substr(0, 40) + "'";
      for (const auto& [other, at] : inks)
        EXPECT_FALSE(overlap(at, toEngine(*ink))) << what << " is written over " << other;
      inks.emplace_back(what, toEngine(*ink));
      EXPECT_TRUE(inside(*ink, screen, 1)) << what << " is cut by the screen's edge: ink " << describe(toEngine(*ink));
      if (text->wrap) {
        // The glyphs' boxes reach a little past the line box above and below.
        const float slack = text->fontSize * 0.35f;
        EXPECT_TRUE(inside(*ink, text->rect, slack))
            << what << " runs out of its box " << describe(toEngine(text->rect)) << ": ink " << describe(toEngine(*ink));
      }
    }
  }

  void keptApart(engine::Engine& e, const std::string& a, const std::string& b) {
    const auto ra = shownRect(e, a), rb = shownRect(e, b);
    if (!ra || !rb) {
      ADD_FAILURE() << "not both shown: " << a << (ra ? "" : " (hidden)") << ", " << b << (rb ? "" : " (hidden)");
      return;
    }
    EXPECT_FALSE(overlap(*ra, *rb)) << a << " " << describe(*ra) << " covers " << b << " " << describe(*rb);
  }

  // The frame-time overlay (F3) keeps clear of every button on the screen.
  void frameTimesClear(engine::Engine& e, const render::Rect& panel) {
    for (const engine::UiDrawItem& item : engine::UiSystem::of(e).drawOrder()) {
      const engine::GameObject& o = item.graphic->gameObject();
      if (!engine::UiSystem::handlerFor(const_cast<engine::GameObject*>(&o))) continue;
      EXPECT_FALSE(overlap(toEngine(panel), item.screenRect))
          << "the frame times cover " << o.path() << " " << describe(item.screenRect);
    }
  }

  // The controls page: its four columns and BACK apart, every line in sight (the texts' own
  // checks), and its window whole on the screen.
  void checkControlsPage(Pilot& p, const std::string& name, const std::string& page) {
    const std::string w = page + "/Window/";
    std::vector<Apart> apart = {{w + "ActionColumn", w + "KeyboardColumn"},
                                {w + "KeyboardColumn", w + "GamepadColumn"},
                                {w + "GamepadColumn", w + "TouchColumn"}};
    for (const char* column : {"ActionColumn", "KeyboardColumn", "GamepadColumn", "TouchColumn"})
      apart.emplace_back(w + column, w + "BackButton");
    check(p, name, apart);
    for (const Size& size : kSizes) {
      p.engine().application().screenWidth = size.width;
      p.engine().application().screenHeight = size.height;
      engine::UiSystem::of(p.engine()).layout();
      const auto window = shownRect(p.engine(), page + "/Window");
      ASSERT_TRUE(window) << page << " is not shown";
      const engine::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
      EXPECT_FALSE(window->x < 0 || window->y < 0 || window->x + window->width > screen.width ||
                   window->y + window->height > screen.height)
          << "the controls page " << describe(*window) << " is cut at " << size.width << "x" << size.height;
    }
  }

  // Shown, and centred across the screen at every size.
  void expectCentred(Pilot& p, const std::string& path) {
    for (const Size& size : kSizes) {
      p.engine().application().screenWidth = size.width;
      p.engine().application().screenHeight = size.height;
      const auto rect = shownRect(p.engine(), path);
      ASSERT_TRUE(rect) << path << " is not shown";
      EXPECT_NEAR(rect->center().x, size.width / 2.0f, 1.0f) << path << " at " << size.width << "x" << size.height;
    }
  }

  static std::optional<engine::Rect> shownRect(engine::Engine& e, const std::string& path) {
    const engine::GameObject* o = e.findByPath(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    return engine::RectTransform::screenRectOf(*o);
  }
  static bool inside(const render::Rect& r, const render::Rect& box, float slack) {
    return r.x >= box.x - slack && r.y >= box.y - slack && r.x + r.width <= box.x + box.width + slack &&
           r.y + r.height <= box.y + box.height + slack;
  }
  static engine::Rect toEngine(const render::Rect& r) { return {r.x, r.y, r.width, r.height}; }
  static render::Rect toRender(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

  static inline std::vector<std::unique_ptr<frontendtest::OffscreenView>> views_;
  static inline std::unique_ptr<render::Font> font_;
  static inline std::string unavailable_;
};

}  // namespace

// Level 1 from its story to the result screen, every screen on the way.
TEST_F(Screens, Level1FromTheStoryToTheResult) {
  Pilot p(1);
  p.frames(1);
  check(p, "1-story");
  p.click("Level1/StoryPanel/Page1/SkipButton");
  p.frames(30);
  check(p, "2-cutscene");
  p.click("Overlay/SkipCutsceneButton");
  p.seconds(1);
  check(p, "3-get-ready", {{"HUD/ReadyUI", "Overlay/StartPanel"}});
  p.seconds(2.2);
  check(p, "4-briefing");
  // Every campaign level's briefing fits the same panel.
  engine::Text& briefing = *p.object("Overlay/StartPanel/Briefings/Briefing").getComponent<engine::Text>();
  const std::string own = briefing.text;
  for (const torvane::CampaignLevel* level : p.engine().findObjectsOfType<torvane::CampaignLevel>(true)) {
    briefing.text = level->briefing;
    check(p, "4-briefing-" + std::to_string(level->number));
  }
  briefing.text = own;
  p.click("Overlay/StartPanel/StartButton");
  p.frames(10);
  check(p, "5-play", {{"HUD/TopPanel", "HUD/Counter"}}, true);
  p.key("LeftControl");  // a shot from the hip brings the aim hint
  p.frames(20);
  check(p, "5-aim-hint");
  p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "RunObjectiveNotifier"},
          {"arg", "Objective complete: the first marked soldier is down"}});
  p.frames(2);
  check(p, "6-notifier", {{"HUD/ObjectiveNotifier", "HUD/TopPanel"}});
  p.click("HUD/PauseButton");
  p.frames(1);
  check(p, "7-pause");
  p.click("Overlay/PauseDialog/Box/Controls");
  p.frames(1);
  checkControlsPage(p, "7-controls", "Overlay/ControlsPage");
  p.click("Overlay/ControlsPage/Window/BackButton");
  p.frames(1);
  p.click("Overlay/PauseDialog/Box/Resume");
  p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "OnLevelComplete"}});
  p.seconds(3.5);
  check(p, "8-accomplished");
  p.seconds(4);
  check(p, "9-leaderboard", {{"Overlay/SuccessUI", "Overlay/LeaderBoard/LeaderBoardPanel"},
                             {"Overlay/EndLevelPanel", "Overlay/LeaderBoard/LeaderBoardPanel"}});
  p.click("Overlay/EndLevelPanel/Continue");
  p.frames(3);
  ASSERT_EQ(p.engine().activeSceneName(), "GameOver");
  check(p, "10-result-ad");
  p.seconds(5.5);
  p.click("AdSdk/Interstitial/Frame/Close");
  p.frames(2);
  check(p, "11-result-reward", {{"ResultCanvas/LevelCompleteDialog", "ItemRewardCanvas/Title"},
                                {"ResultCanvas/LevelCompleteDialog", "ItemRewardCanvas/OpenButton"}});
}

TEST_F(Screens, TheControlsPageFromTheMainMenu) {
  Pilot p(0);
  p.send({{"cmd", "load"}, {"scene", "Mainmenu"}});
  p.frames(2);
  p.click("MenuCanvas/ControlsButton");
  p.frames(1);
  checkControlsPage(p, "14-controls-menu", "DialogCanvas/ControlsPage");
}

// At level 3's bomb, its guards down: the interact button and its hint, "Hold E to defuse".
TEST_F(Screens, TheHoldHintAtTheBomb) {
  Pilot p(3);
  p.startMission();
  p.follow("Level3/Routes/ToCover");
  p.key("LeftAlt");
  for (const char* guard : {"Level3/Guard1", "Level3/Guard2", "Level3/Guard3", "Level3/Guard4"}) p.shootDown(guard, 20);
  p.key("LeftAlt");
  p.follow("Level3/Routes/ToBomb", false, 0.3f);
  p.frames(1);
  ASSERT_TRUE(p.object("HUD/InteractButton/KeyHint").activeInHierarchy());
  check(p, "15-defuse-hint");
}

// Each campaign level's own start, as a player meets it once its story and cutscene are skipped:
// the get-ready text beside the briefing, then the briefing alone; then the win screen with its
// leaderboard. The survival arena's start the same.
TEST_F(Screens, EveryLevelsStartAndWin) {
  auto skipOpening = [](Pilot& p) {
    p.frames(1);
    for (auto* story : p.engine().findObjectsOfType<torvane::StoryStarterPanel>())
      if (story->isActiveAndEnabled()) story->EndStory();
    p.frames(1);
    if (p.object("Overlay/SkipCutsceneButton").activeInHierarchy()) p.click("Overlay/SkipCutsceneButton");
    p.frames(1);
  };
  auto checkStart = [&](Pilot& p, const std::string& name) {
    skipOpening(p);
    p.seconds(1.2);
    ASSERT_TRUE(p.object("Overlay/StartPanel").activeInHierarchy()) << name;
    if (p.object("HUD/ReadyUI").activeInHierarchy()) check(p, name + "-get-ready", {{"HUD/ReadyUI", "Overlay/StartPanel"}});
    p.seconds(2.2);
    std::vector<Apart> apart;
    if (p.object("HUD/TopPanel").activeInHierarchy()) apart.push_back({"HUD/TopPanel", "Overlay/StartPanel"});
    check(p, name + "-briefing", apart);
  };
  std::vector<torvane::CampaignLevelInfo> levels = torvane::campaignLevels(Pilot(0).engine());
  ASSERT_FALSE(levels.empty());
  for (const torvane::CampaignLevelInfo& level : levels) {
    const std::string name = "level" + std::to_string(level.number);
    SCOPED_TRACE(name);
    Pilot p(level.number);
    checkStart(p, name);
    p.click("Overlay/StartPanel/StartButton");
    p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "OnLevelComplete"}});
    p.seconds(7.5);
    check(p, name + "-won", {{"Overlay/SuccessUI", "Overlay/LeaderBoard/LeaderBoardPanel"},
                             {"Overlay/EndLevelPanel", "Overlay/LeaderBoard/LeaderBoardPanel"}});
  }
  const actorstest::MenuStartedContent content;
  Pilot arena(0, missiontest::kPilotSeed, content.dir());
  ASSERT_TRUE(actorstest::enterSurvival(arena.engine()));
  checkStart(arena, "survival");
}

TEST_F(Screens, TheResultAfterALossAndOnItsOwn) {
  {
    Pilot p(1);
    p.send({{"cmd", "call"}, {"path", "Mission"}, {"component", "GamePlay"}, {"op", "GameOverCall"}});
    ASSERT_TRUE(p.untilResult(12).reached);
    p.frames(2);
    check(p, "12-result-lost");
    expectCentred(p, "ResultCanvas/LevelFailedDialog");
  }
  Pilot alone(0);
  alone.send({{"cmd", "load"}, {"scene", "GameOver"}});
  alone.frames(2);
  check(alone, "13-result-alone");
  expectCentred(alone, "ResultCanvas/LevelCompleteDialog");
}
