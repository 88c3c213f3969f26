// UI for menus and lists: scroll views (clamping, drags and the wheel through device input, the
// normalised position set by code, the mask), layout groups placing children, content sized to
// its list, and world-space canvases following their object and facing the camera.
#include <gtest/gtest.h>

#include <vector>

#include "TempContentDir.h"
#include "engine/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace scrolltest {

// Builds user interfaces on an 800 × 600 screen, feeds them queued device input or layout passes,
// and compares the rectangles, scroll offsets and draw lists that come out. Two coordinate systems
// meet here: element rectangles count Y up from the canvas's bottom, while mouse positions and
// clip rectangles count Y down from the top of the screen. Input takes effect in the tick after it
// is queued. Placement by a layout group shows only after a frame or an explicit layout call,
// which the tests make before reading positions.
class ListTest : public ::testing::Test {
 protected:
  ListTest() {
    game.application().screenWidth = 800;
    game.application().screenHeight = 600;
    canvas = game.createObject("Canvas").addComponent<Canvas>();
  }

  // An element at a rectangle of its parent, from the parent's bottom-left corner, in canvas units.
  RectTransform& element(const std::string& name, Rect r, Transform* parent = nullptr) {
    GameObject& o = game.createObject(name, parent ? parent : &canvas->transform());
    auto* rt = o.addComponent<RectTransform>();
    // With anchors and pivot all at the parent's bottom-left corner, the anchored position is the
    // element's own corner and sizeDelta is its plain size.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return *rt;
  }
  Rect at(const RectTransform& rt) const { return *rt.canvasRect(); }

  // Queues the move before the button, then ticks once so both are handled in the same frame.
  // Without a button state the last one holds, which is how a move becomes a drag.
  void mouse(Vec2 to, std::optional<bool> pressed = std::nullopt) {
    game.input().queueMouseMove(to);
    if (pressed) game.input().queueKey(Key::Mouse0, *pressed);
    game.tick(1.0 / 60);
  }

  Engine game;
  Canvas* canvas = nullptr;
};

// A 200 × 300 viewport (a mask) at (100, 100) of a 800 × 600 screen; its content is as wide as the
// viewport, `height` tall, pinned at its top, with a button every 100 units from the top.
class ScrollTest : public ListTest {
 protected:
  // Item i has its bottom at height - 100 * (i + 1): for a height of 900 there are nine items,
  // Item0 spanning 800 to 900 at the top. A height below 100 gives none.
  void build(float height) {
    RectTransform& view = element("View", {100, 100, 200, 300});
    view.gameObject().addComponent<Image>();
    view.gameObject().addComponent<RectMask>();
    GameObject& c = game.createObject("Content", &view.transform());
    content = c.addComponent<RectTransform>();
    // Both anchors lie on the parent's top edge and span its width, so a sizeDelta of 0 across
    // means as wide as the view, while its y is the full height.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, height};
    for (int i = 0; height >= 100 && i < static_cast<int>(height / 100); ++i) {
      RectTransform& b = element("Item" + std::to_string(i), {0, height - 100 * (i + 1.0f), 200, 100}, &c.transform());
      b.gameObject().addComponent<Image>();
      b.gameObject().addComponent<Button>()->onClick.addListener([this, i] { clicked.push_back(i); });
    }
    scroll = view.gameObject().addComponent<ScrollRect>();
    scroll->content.reset(content);
    // Leaves only vertical scrolling, so the drags and the wheel are judged by one coordinate.
    scroll->horizontal = false;
  }
  // How far the list is scrolled from its top: the content is pinned there, so a larger y lifts it
  // and shows later items. With 900 in a view of 300 it runs from 0 to 600.
  float contentY() const { return content->anchoredPosition.y; }
  // Screen pixels: Y down from the top of the screen; the viewport spans y 200..500.
  static constexpr Vec2 kMiddle{200, 350};

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, CodeSetsTheNormalisedPositionWithinItsRange) {
  build(900);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the top is in view";
  struct Case {
    float set, contentY, reads;
  };
  // The offset is (1 - set) * 600, so 0.5 gives 300. Values outside 0 to 1 act as the nearer end,
  // both in the offset and when read back.
  for (const Case c : {Case{0, 600, 0}, Case{0.5f, 300, 0.5f}, Case{1, 0, 1}, Case{2, 0, 1}, Case{-1, 600, 0}}) {
    SCOPED_TRACE(c.set);
    scroll->setVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(contentY(), c.contentY, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.reads, 1e-5f);
  }
  scroll->setHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "content as wide as the view has nowhere to go";
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DraggingMovesTheContentWithThePointerAndStopsAtItsEnds) {
  build(900);
  mouse(kMiddle, true);
  // Subtracting from y moves the pointer up, as screen pixels count downwards.
  mouse(kMiddle - Vec2(0, 5));  // within the threshold: still a press
  EXPECT_FLOAT_EQ(contentY(), 0);
  EXPECT_NE(UiSystem::of(game).pressed(), nullptr);
  mouse(kMiddle - Vec2(0, 120));  // the finger goes up: so does the list
  // The offset is the whole distance from the press, including the first 5 pixels that did not yet
  // count as a drag.
  EXPECT_FLOAT_EQ(contentY(), 120);
  EXPECT_EQ(UiSystem::of(game).dragging(), scroll);
  EXPECT_EQ(UiSystem::of(game).pressed(), nullptr) << "the button pressed is let go";
  mouse(kMiddle - Vec2(0, 2000));
  EXPECT_FLOAT_EQ(contentY(), 600) << "the bottom of the content stays at the bottom of the view";
  mouse(kMiddle - Vec2(0, 2000), false);
  EXPECT_FLOAT_EQ(contentY(), 600);
  EXPECT_TRUE(clicked.empty()) << "a drag is no click";
  EXPECT_EQ(UiSystem::of(game).dragging(), nullptr);

  mouse(kMiddle, true);  // a tap still clicks the item under it
  mouse(kMiddle, false);
  // The list is scrolled by 600 and the pointer is 150 below the view's top, so it is 750 down the
  // content, inside Item7, which spans 700 to 800.
  EXPECT_EQ(clicked, (std::vector<int>{7}));

  scroll->movementType = ScrollMovement::Unrestricted;
  mouse(kMiddle, true);
  mouse(kMiddle - Vec2(0, 100));
  mouse(kMiddle - Vec2(0, 100), false);
  // Starting from the end at 600, the drag adds its 100 unclamped.
  EXPECT_FLOAT_EQ(contentY(), 700);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderTheMouse) {
  build(900);
  // x = 700 lies right of the view, which ends at 300.
  mouse({700, 100});
  game.input().queueScroll({0, -2});
  game.tick(1.0 / 60);
  EXPECT_FLOAT_EQ(contentY(), 0) << "not over the scroll view";
  mouse(kMiddle);
  game.input().queueScroll({0, -2});  // rolled towards the user: further down the list
  game.tick(1.0 / 60);
  EXPECT_FLOAT_EQ(contentY(), 2 * scroll->scrollSensitivity);
  // Rolls back further than the two steps made, so the offset has to stop at the top instead of
  // going negative.
  game.input().queueScroll({0, 5});
  game.tick(1.0 / 60);
  EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(ScrollTest, ContentThatFitsSitsAtTheTop) {
  // Content of 100 in a view of 300 has no scroll range.
  build(100);
  content->anchoredPosition.y = -150;  // moved by other code: left there
  game.runFrames(1);
  EXPECT_FLOAT_EQ(contentY(), -150);
  // With nothing to scroll the position reads 1, the top, wherever the content has been put; an
  // explicit clamp is what moves it back.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->clampContent();
  EXPECT_FLOAT_EQ(contentY(), 0);
}

TEST_F(ScrollTest, TheMaskHidesAndShieldsWhatLiesOutsideTheViewport) {
  build(900);
  scroll->setVerticalNormalizedPosition(1);
  const auto drawn = UiSystem::of(game).drawOrder();
  std::vector<std::string> names;
  for (const UiDrawItem& item : drawn) {
    names.push_back(item.graphic->gameObject().name());
    // In canvas units the view starts at y = 100 and is 300 tall, so from the top its clip starts
    // at 600 - 400 = 200. The view's own image is left out of this check.
    if (item.graphic->gameObject().name() != "View") EXPECT_EQ(item.clip, (Rect{100, 200, 200, 300}));
  }
  // The first three items fill the 300 units exactly. Item3 begins right at the edge and so is
  // wholly hidden. The parent is drawn before its children.
  EXPECT_EQ(names, (std::vector<std::string>{"View", "Item0", "Item1", "Item2"})) << "wholly hidden items are not drawn";

  const Vec2 belowTheView{200, 550};  // where Item3 lies, under the mask's edge
  // The point is 350 below the view's top, where Item3's button would be; the mask must block
  // pointer hits as well as drawing.
  EXPECT_EQ(UiSystem::of(game).raycast(belowTheView), nullptr);
  mouse(belowTheView, true);
  mouse(belowTheView, false);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ListTest, LayoutGroupsPlaceTheirChildren) {
  // A vertical list 200 wide, padded, items centred across.
  RectTransform& list = element("List", {0, 0, 200, 300});
  auto* vertical = list.gameObject().addComponent<VerticalLayoutGroup>();
  // The third value is the top padding and the fourth the bottom, as the expected sizes below
  // show.
  vertical->padding = {10, 10, 20, 5};
  vertical->spacing = 5;
  vertical->childAlignment = TextAnchor::UpperCenter;
  RectTransform& wide = element("Wide", {50, 50, 100, 30}, &list.transform());
  element("Hidden", {0, 0, 10, 10}, &list.transform()).gameObject().setActive(false);
  RectTransform& narrow = element("Narrow", {0, 0, 50, 40}, &list.transform());
  narrow.pivot = {0.5f, 0.5f};

  // A row 300 wide and 60 tall, stretched children pushed to the right.
  RectTransform& row = element("Row", {300, 0, 300, 60});
  auto* horizontal = row.gameObject().addComponent<HorizontalLayoutGroup>();
  horizontal->spacing = 10;
  horizontal->childStretch = true;
  horizontal->childAlignment = TextAnchor::MiddleRight;
  RectTransform& ok = element("Ok", {0, 0, 80, 10}, &row.transform());
  RectTransform& cancel = element("Cancel", {0, 0, 60, 10}, &row.transform());

  // A grid of five 40 × 20 cells, three columns, column by column.
  RectTransform& grid = element("Grid", {0, 400, 200, 100});
  auto* cells = grid.gameObject().addComponent<GridLayoutGroup>();
  cells->cellSize = {40, 20};
  cells->spacing = {2, 4};
  cells->constraint = GridConstraint::FixedColumnCount;
  cells->constraintCount = 3;
  std::vector<RectTransform*> cell;
  // The 5 × 5 size differs from the cell size, so an untouched cell would be noticed.
  for (int i = 0; i < 5; ++i) cell.push_back(&element("Cell" + std::to_string(i), {0, 0, 5, 5}, &grid.transform()));

  // Runs the layout directly, without a frame.
  UiSystem::of(game).layout();
  // x is 10 + (180 - 100) / 2 = 50 and y is 300 - 20 - 30 = 250; the position given at creation is
  // overruled.
  EXPECT_EQ(at(wide), (Rect{50, 250, 100, 30})) << "20 from the top, centred in the inner 180";
  EXPECT_EQ(at(narrow), (Rect{75, 205, 50, 40})) << "5 below, inactive siblings skipped, its own pivot kept";
  // Width is 10 + 100 + 10. Height is 20 + 30 + 5 + 40 + 5 = 100, so the hidden child adds neither
  // its size nor a gap.
  EXPECT_EQ(vertical->preferredSize(), Vec2(120, 100));
  EXPECT_EQ(at(cancel), (Rect{540, 0, 60, 60})) << "the last one at the right edge, as tall as the row";
  // Placed from the right edge at 600: Cancel takes 60, the gap 10 and Ok 80, which gives 450.
  // Stretching affects the height and leaves the widths alone.
  EXPECT_EQ(at(ok), (Rect{450, 0, 80, 60}));
  EXPECT_EQ(at(*cell[0]), (Rect{0, 480, 40, 20})) << "cells take the cell size, from the top-left";
  EXPECT_EQ(at(*cell[2]), (Rect{84, 480, 40, 20}));
  // The fourth cell starts the second row: the top at 500, less two heights of 20 and a gap of 4,
  // gives 456.
  EXPECT_EQ(at(*cell[3]), (Rect{0, 456, 40, 20}));
  // Three cells and two gaps make 3 * 40 + 2 * 2 = 124; two rows and one gap make 44.
  EXPECT_EQ(cells->preferredSize(), Vec2(124, 44));

  cells->startAxis = GridAxis::Vertical;
  cells->constraint = GridConstraint::Flexible;  // four 42-unit columns fit in 200
  cells->childAlignment = TextAnchor::LowerRight;
  UiSystem::of(game).layout();
  // Four columns need 4 * 40 + 3 * 2 = 166, and a fifth would need 208. Five cells then take two
  // rows.
  EXPECT_EQ(cells->columnsAndRows(5), (std::pair{4, 2}));
  // The block is 166 × 44, so it starts at 200 - 166 = 34, and its upper row lies 24 above the
  // grid's bottom at 400.
  EXPECT_EQ(at(*cell[0]), (Rect{34, 424, 40, 20})) << "the block of cells sits in the lower right";
  EXPECT_EQ(at(*cell[1]), (Rect{34, 400, 40, 20})) << "filled column by column";
  // Two cells fill each column, so the fifth opens the third one at 34 + 2 * 42 = 118.
  EXPECT_EQ(at(*cell[4]), (Rect{118, 424, 40, 20}));
}

TEST_F(ListTest, ContentSizedToItsListIsLaidOutBeforeItsParentPlacesIt) {
  // An outer column holding a header and an inner list whose height follows its items.
  RectTransform& outer = element("Outer", {0, 0, 300, 500});
  outer.gameObject().addComponent<VerticalLayoutGroup>()->childStretch = true;
  element("Header", {0, 0, 300, 50}, &outer.transform());
  RectTransform& inner = element("Inner", {0, 0, 300, 10}, &outer.transform());
  auto* list = inner.gameObject().addComponent<VerticalLayoutGroup>();
  list->padding.top = 10;
  list->spacing = 10;
  // Replaces the height of 10 given above with the one the inner list asks for.
  inner.gameObject().addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) element("Item" + std::to_string(i), {0, 0, 100, 40}, &inner.transform());
  RectTransform& footer = element("Footer", {0, 0, 300, 20}, &outer.transform());

  game.runFrames(1);  // laid out after the late per-frame callbacks
  // Top padding 10, three items of 40 and two gaps of 10 make 150.
  EXPECT_EQ(inner.sizeDelta.y, 150);
  // Below the header the outer column has reached 450, so the inner list ends at 300. Had the
  // parent been placed first, the footer would still sit by the old height.
  EXPECT_EQ(at(inner), (Rect{0, 300, 300, 150}));
  EXPECT_EQ(at(footer), (Rect{0, 280, 300, 20})) << "placed after the fitted list";

  element("Item3", {0, 0, 100, 40}, &inner.transform());
  game.runFrames(1);
  // A fourth item adds 40 and a gap of 10; the footer moves down by the same 50.
  EXPECT_EQ(at(inner).height, 200);
  EXPECT_EQ(at(footer).y, 230);
}

TEST(LayoutScene, AScenesListsAreLaidOutBeforeItsFirstFrame) {
  torvane_test::TempContentDir content;
  content.write("scenes/Menu.json", R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "list", "name": "List", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 0]}},
      {"type": "VerticalLayoutGroup", "fields": {"spacing": 10, "padding": {"top": 5}}},
      {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}]},
    {"id": "a", "name": "A", "parent": "list", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 40]}}]},
    {"id": "b", "name": "B", "parent": "list", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 40]}}]}
  ]})");
  Engine game(EngineOptions{content.path(), content.path() + "/data"});
  // No frame is run after this, so the values below must come from the loading itself.
  ASSERT_TRUE(game.loadSceneNow("Menu"));
  const auto* b = game.find("Canvas/List/B")->getComponent<RectTransform>();
  // B's top is 5 + 40 + 10 = 55 below the list's top and its centre 20 further, hence -75. The
  // position refers to its pivot in the middle, which also gives 100 across.
  EXPECT_EQ(b->anchoredPosition, Vec2(100, -75));
  // The fitted height is 5 + 40 + 10 + 40.
  EXPECT_EQ(game.find("Canvas/List")->getComponent<RectTransform>()->sizeDelta.y, 95);
}

TEST(WorldCanvas, FollowsItsObjectFacesTheCameraAndIsDrawnInItsOwnUnits) {
  Engine game;
  game.application().screenWidth = 800;
  game.application().screenHeight = 600;
  GameObject& cam = game.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  cam.transform().setPosition({0, 5, -10});
  cam.transform().setEulerAngles({20, 30, 0});
  GameObject& enemy = game.createObject("Enemy");
  enemy.transform().setPosition({4, 0, 6});
  enemy.transform().setEulerAngles({0, 90, 0});

  GameObject& bar = game.createObject("HealthBar");
  // At this scale 100 canvas units are one world unit, so the bar of 200 is 2 wide.
  bar.transform().setLocalScale({0.01f, 0.01f, 0.01f});
  auto* canvas = bar.addComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  canvas->followTarget.reset(&enemy.transform());
  canvas->followOffset = {0, 2, 0};
  canvas->faceCamera = true;
  bar.addComponent<RectTransform>()->sizeDelta = {200, 20};
  GameObject& fill = game.createObject("Fill", &bar.transform());
  auto* fillRect = fill.addComponent<RectTransform>();
  fillRect->anchorMin = {0, 0};
  // The fill covers the left half through its anchors alone; with a sizeDelta of 0 it adds nothing
  // to that span.
  fillRect->anchorMax = {0.5f, 1};
  fillRect->sizeDelta = {0, 0};
  fill.addComponent<Image>();

  game.runFrames(1);
  EXPECT_EQ(bar.transform().position(), Vec3(4, 2, 6));
  const Quat facing = cam.transform().rotation();
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1,
  // and the absolute value accepts both.
  EXPECT_NEAR(glm::abs(glm::dot(bar.transform().rotation(), facing)), 1, 1e-5f);
  // The flag makes the move follow the world axes: the enemy is turned by 90 degrees, yet its z
  // goes from 6 to 9.
  enemy.transform().translate({0, 0, 3}, true);
  game.runFrames(1);
  EXPECT_EQ(bar.transform().position(), Vec3(4, 2, 9)) << "it goes where the enemy goes";

  EXPECT_TRUE(UiSystem::of(game).drawOrder().empty()) << "nothing of it is drawn over the screen";
  // An element of a world canvas has no fixed place on the screen, so no rectangle is given.
  EXPECT_FALSE(fillRect->screenRect());
  const auto worlds = UiSystem::of(game).worldCanvases();
  ASSERT_EQ(worlds.size(), 1u);
  // Only the fill has an image; the bar itself contributes nothing to draw.
  ASSERT_EQ(worlds[0].items.size(), 1u);
  const Rect r = worlds[0].items[0].screenRect;
  EXPECT_EQ(r, (Rect{-100, -10, 100, 20})) << "the left half of the bar, about the canvas's centre";
  // Takes the middle of the fill's left edge, (-100, 0), into the world: 100 units at 0.01 are one
  // unit along the canvas's own left. Since the canvas has the camera's rotation, that is also the
  // camera's left.
  const Vec3 leftEnd = Vec3(worlds[0].canvasToWorld * Vec4(r.x, r.y + r.height * 0.5f, 0, 1));
  const Vec3 expected = Vec3(4, 2, 9) + cam.transform().right() * -1.0f;
  EXPECT_NEAR(glm::length(leftEnd - expected), 0, 1e-4f) << "a metre to the camera's left of the bar's centre";
}

}  // namespace scrolltest
