// The auto-scrolling list on a small fixture: a 400 × 200 view whose content holds six buttons laid
// out one below the other (or side by side), and a level selection that names them.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuRun.h"
#include "engine/TempContent.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/AutoScrolling.h"
#include "menus/LevelSelection.h"

using menustest::MenuRun;

namespace {

constexpr int kButtons = 6;

std::string fixture(bool horizontal, bool smooth, bool withTarget) {
  std::string buttons, refs;
  for (int i = 0; i < kButtons; ++i) {
    buttons += R"(, {"id": "b)" + std::to_string(i) + R"(", "name": "B)" + std::to_string(i) +
               R"(", "parent": "content", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}}, {"type": "Image"}, {"type": "Button"}]})";
    refs += std::string(i ? ", " : "") + "\"b" + std::to_string(i) + "\"";
  }
  const std::string group = horizontal ? "HorizontalLayoutGroup" : "VerticalLayoutGroup";
  const std::string fit = horizontal ? "horizontalFit" : "verticalFit";
  return R"([{"id": "progress", "name": "Progress", "components": [{"type": "SingltonClass"}, {"type": "GoogleAdMobController"}]},
    {"id": "levels", "name": "Levels", "components": [{"type": "LevelSelection", "fields": {"levels": [)" + refs + R"(]}}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "view", "name": "View", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
      {"type": "AutoScrolling", "fields": {"scrollDirection": ")" + std::string(horizontal ? "horizontal" : "vertical") +
         R"(", "smoothScroll": )" + (smooth ? "true" : "false") + R"(, "scrollPanel": "content")" + (withTarget ? R"(, "targetButton": "b4")" : "") + R"(}}]},
    {"id": "content", "name": "Content", "parent": "view", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [100, 50]}},
      {"type": ")" + group + R"(", "fields": {"spacing": 10, "padding": {"left": 5, "right": 5, "top": 5, "bottom": 5}}},
      {"type": "ContentSizeFitter", "fields": {")" + fit + R"(": "PreferredSize"}}]})" + buttons + "]";
}

struct Scroll {
  Scroll(bool horizontal, bool smooth, int unlocked = 1, bool withTarget = false) {
    content.scene("List", fixture(horizontal, smooth, withTarget));
    run = std::make_unique<MenuRun>(1, content.dir());
    run->load("List");
    run->data().levelsUnlocked = unlocked;
  }
  engine::RectTransform& panel() { return run->component<engine::RectTransform>("Canvas/View/Content"); }
  engine::Vec2 centreOf(const std::string& path) {
    return engine::RectTransform::screenRectOf(run->at(path))->center();
  }
  torvane::AutoScrolling& scroller() { return run->component<torvane::AutoScrolling>("Canvas/View"); }
  enginetest::TempContent content;
  std::unique_ptr<MenuRun> run;
};

}  // namespace

// levelsUnlocked 1, vertical, at once: y = −(h × 0.5 + by of button 1) in the first frame, which
// puts the button in the middle of the view.
TEST(AutoScrollingList, JumpsSoThatTheHighestUnlockedButtonStandsInTheMiddle) {
  Scroll s(false, false);
  const float by = s.run->component<engine::RectTransform>("Canvas/View/Content/B0").anchoredPosition.y;
  const float x = s.panel().anchoredPosition.x;
  s.run->frames(1);
  EXPECT_EQ(s.panel().anchorMin, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(s.panel().anchorMax, engine::Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(s.panel().anchoredPosition.y, -(s.panel().rect()->height * 0.5f + by));
  EXPECT_FLOAT_EQ(s.panel().anchoredPosition.x, x);
  EXPECT_NEAR(s.centreOf("Canvas/View/Content/B0").y, s.centreOf("Canvas/View").y, 0.01);
}

// The default target is the button of the highest unlocked level; once every level is won the
// count runs one past the buttons and the last button stands for it.
TEST(AutoScrollingList, TargetsTheHighestUnlockedLevelOrTheLastButton) {
  for (const auto& [unlocked, target] : {std::pair{1, 0}, std::pair{4, 3}, std::pair{kButtons, kButtons - 1}, std::pair{kButtons + 1, kButtons - 1}}) {
    SCOPED_TRACE(unlocked);
    Scroll s(true, false, unlocked);
    s.run->frames(1);
    const std::string button = "Canvas/View/Content/B" + std::to_string(target);
    EXPECT_EQ(s.scroller().targetButton.get(), &s.run->component<engine::Button>(button));
    EXPECT_NEAR(s.centreOf(button).x, s.centreOf("Canvas/View").x, 0.01);
    EXPECT_EQ(s.run->errors(), "");
  }
}

TEST(AutoScrollingList, ATargetSetInTheSceneIsKept) {
  Scroll s(false, false, 1, true);
  s.run->frames(1);
  EXPECT_NEAR(s.centreOf("Canvas/View/Content/B4").y, s.centreOf("Canvas/View").y, 0.01);
}

// The slide blends towards the target by (t − t0) × 0.5 each frame: it eases in from where the panel
// stands, never passes the target, waits while time stands, and has ended, on the target to the
// pixel, by the first frame 2 s after it began.
TEST(AutoScrollingList, SlidesOntoTheTargetWithinTwoSecondsOfGameTime) {
  Scroll s(false, true, kButtons);
  const float start = s.panel().anchoredPosition.y;
  s.run->frames(1);
  const double t0 = s.run->engine().time();
  const float target = s.scroller().targetOffset(*s.scroller().targetButton, s.panel());
  ASSERT_GT(std::fabs(target - start), 100);
  EXPECT_FLOAT_EQ(s.panel().anchoredPosition.y, start);  // the first step blends by 0
  s.run->engine().setTimeScale(0);
  s.run->frames(30);
  EXPECT_FLOAT_EQ(s.panel().anchoredPosition.y, start);
  s.run->engine().setTimeScale(1);
  float last = start;
  while (s.run->engine().time() - t0 < 2 - 1e-9) {
    s.run->frames(1);
    const float y = s.panel().anchoredPosition.y;
    EXPECT_LE(std::fabs(target - y), std::fabs(target - last) + 1e-3);
    EXPECT_GE((target - y) * (target - start), 0);  // still on the side it came from
    last = y;
  }
  EXPECT_EQ(std::nearbyint(s.panel().anchoredPosition.y), std::nearbyint(target));
  EXPECT_LE(std::fabs(s.panel().anchoredPosition.y - target), 0.5f);
  EXPECT_EQ(s.run->engine().routineCount(), 0u);
}

TEST(AutoScrollingList, ASlideAlreadyOnItsTargetEndsAtOnce) {
  Scroll s(true, true);
  const float target = s.scroller().targetOffset(s.run->component<engine::Button>("Canvas/View/Content/B0"), s.panel());
  s.panel().anchorMin = s.panel().anchorMax = {0.5f, 0.5f};
  const float near = std::nearbyint(target) + 0.2f;  // the same once rounded
  s.panel().anchoredPosition.x = near;
  s.run->frames(1);
  EXPECT_FLOAT_EQ(s.panel().anchoredPosition.x, near);
  EXPECT_EQ(s.run->engine().routineCount(), 0u);
}
