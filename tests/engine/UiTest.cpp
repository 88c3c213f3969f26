// UI: layout against the screen, hit testing, pointer presses and clicks, toggles, input fields
// and event triggers, fed through the engine's input like a real device.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#include "TempContentDir.h"
#include "TestComponents.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace uitest {

// Shared by all tests in the process, so whatever a test left here stays until someone clears it.
// The fixture does so in its constructor; a test without the fixture must do it itself.
std::vector<std::string> g_calls;

// The far end of event lists: records what it was called with.
class UiProbe : public Behaviour {
  TORVANE_COMPONENT(UiProbe, Behaviour)
 public:
  void Record(std::string what) { g_calls.push_back(what); }
  // The string given here is what bindings name as their operation, both in the lists built in
  // code and in the scene JSON, so renaming it means changing those too.
  static void reflect(TypeBuilder<UiProbe>& t) { t.op("Record", &UiProbe::Record); }
};
TORVANE_DEFINE_TYPE(UiProbe)

}  // namespace uitest

// Scene files name their components by type string, so UiProbe has to be in the registry before a
// scene that mentions it is loaded. The definition stands outside uitest because a function of
// another namespace cannot be defined from within it.
void enginetest::registerUiTestTypes() { TypeRegistry::instance().add<uitest::UiProbe>(); }

namespace uitest {

// Gives each test its own engine with an 800x600 screen, one canvas and one probe. The helpers
// build elements under that canvas and push pointer events through the engine's input, and the
// outcome is read from g_calls. The canvas and probe pointers do not own their components; those
// belong to objects created by the engine.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    g_calls.clear();
    game.application().screenWidth = 800;
    game.application().screenHeight = 600;
    canvas = game.createObject("Canvas").addComponent<Canvas>();
    probe = game.createObject("Probe").addComponent<UiProbe>();
  }

  // An element at a rectangle of its parent, in canvas units from the parent's bottom-left corner.
  GameObject& element(const std::string& name, Rect r, Transform* parent = nullptr) {
    GameObject& o = game.createObject(name, parent ? parent : &canvas->transform());
    auto* rt = o.addComponent<RectTransform>();
    // With both anchors and the pivot on the parent's bottom-left corner, anchoredPosition is the
    // plain offset of the element's own corner, and sizeDelta is its full size because the anchors
    // span nothing.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return o;
  }
  Button& button(const std::string& name, Rect r, Transform* parent = nullptr) {
    GameObject& o = element(name, r, parent);
    // The image is what the pointer hits and what the button tints to show its state. Without it
    // the element would have no graphic to be found by.
    o.addComponent<Image>();
    auto* b = o.addComponent<Button>();
    // The button's own name is the recorded argument, so g_calls shows which button fired and in
    // what order.
    b->onClick.add({Ref<GameObject>(&probe->gameObject()), "UiProbe", "Record", std::string(name)});
    return *b;
  }
  // The result is in screen pixels with y growing downwards, ready for the pointer, whereas
  // element rectangles are given with y growing upwards. The element needs a RectTransform and an
  // unbroken chain up to a canvas, since the optional is dereferenced unchecked.
  Vec2 centreOf(const GameObject& o) { return o.getComponent<RectTransform>()->screenRect()->center(); }

  // Real device input: the pointer moves there, then the left button goes down or up.
  void mouse(Vec2 at, std::optional<bool> pressed = std::nullopt) {
    // The move is queued ahead of the key, so the press or release lands at the new position, and
    // one tick handles both. Without a pressed value this is a plain hover.
    game.input().queueMouseMove(at);
    if (pressed) game.input().queueKey(Key::Mouse0, *pressed);
    game.tick(1.0 / 60);
  }
  void mouseClick(Vec2 at) {
    // Press and release go into separate ticks, as from a hand, so the button passes through its
    // pressed state in between.
    mouse(at, true);
    mouse(at, false);
  }

  UiSystem& ui() { return UiSystem::of(game); }

  Engine game;
  Canvas* canvas = nullptr;
  UiProbe* probe = nullptr;
};

TEST_F(UiTest, LayoutFollowsTheScreenSizeThroughTheCanvasScale) {
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {800, 600};
  GameObject& panel = game.createObject("Panel", &canvas->transform());
  auto* stretched = panel.addComponent<RectTransform>();
  stretched->anchorMin = {0, 0};
  stretched->anchorMax = {1, 1};
  stretched->sizeDelta = {-20, -20};  // 10 units in from every edge
  GameObject& pause = game.createObject("Pause", &panel.transform());
  auto* corner = pause.addComponent<RectTransform>();
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};  // the top-right corner
  corner->anchoredPosition = {-10, -10};
  corner->sizeDelta = {100, 50};

  struct Case {
    int width, height;
    float match;
    Rect screen;
  };
  // In canvas units the panel's top-right corner is 10 in from the canvas corner and the button's
  // pivot another 10. At 800x600 its right edge is therefore 780, its left 680, and its top 20
  // pixels below the screen's top. At 1600x600, match 0 scales by 1600/800 = 2 and gives left (780
  // - 100) * 2 = 1360; match 1 scales by 600/600 = 1, the canvas is 1600 units wide, and left is
  // 1600 - 20 - 100 = 1480.
  for (const Case c : {Case{800, 600, 0, {680, 20, 100, 50}}, Case{1600, 1200, 0, {1360, 40, 200, 100}},
                       Case{1600, 600, 0, {1360, 40, 200, 100}}, Case{1600, 600, 1, {1480, 20, 100, 50}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    game.application().screenWidth = c.width;
    game.application().screenHeight = c.height;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_EQ(*corner->screenRect(), c.screen);
  }

  game.application().screenWidth = 800;
  game.application().screenHeight = 600;
  pause.transform().setLocalScale({2, 2, 1});
  // The pivot sits at (780, 580) in canvas units, measured from the bottom-left, and stays put.
  // Doubling 100x50 about this top-right point moves the lower-left corner to (580, 480).
  EXPECT_EQ(*corner->canvasRect(), (Rect{580, 480, 200, 100})) << "scaled about its pivot";
  // This rectangle is relative to the pivot. With the pivot at the top-right corner the whole
  // element lies at negative coordinates.
  EXPECT_EQ(*corner->rect(), (Rect{-100, -50, 100, 50})) << "its own rect is unscaled";

  auto* backdrop = canvas->gameObject().addComponent<Image>();
  EXPECT_EQ(*backdrop->screenRect(), (Rect{0, 0, 800, 600})) << "an image on the canvas covers the screen";

  GameObject& loose = game.createObject("Loose", &canvas->transform());  // no RectTransform
  GameObject& inside = element("Inside", {0, 0, 10, 10}, &loose.transform());
  // A plain transform between the element and the canvas breaks the layout chain, so the optional
  // comes back empty rather than holding a made-up rectangle.
  EXPECT_FALSE(inside.getComponent<RectTransform>()->screenRect());
  GameObject& orphan = game.createObject("Orphan");
  EXPECT_FALSE(orphan.addComponent<RectTransform>()->screenRect()) << "no canvas above";
}

TEST(CanvasScale, BlendsTheWidthAndHeightRatiosLogarithmically) {
  Engine game;
  auto* c = game.createObject("Canvas").addComponent<Canvas>();
  c->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  c->referenceResolution = {800, 600};
  // The width ratio is 1600/800 = 2 and the height ratio 600/600 = 1. The blend is done on
  // logarithms, so halfway gives 2^0.5 * 1^0.5, about 1.414, and not the average 1.5.
  for (const auto& [match, scale] : {std::pair{0.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(2.0f)}}) {
    c->matchWidthOrHeight = match;
    EXPECT_NEAR(c->scaleFor(1600, 600), scale, 1e-5f) << match;
  }
  // Expand: the reference resolution fits whole, on a wide screen and on a tall one.
  c->screenMatchMode = CanvasScreenMatch::Expand;
  // Expand takes the smaller of the two ratios. For 1200x1200 they are 1.5 and 2, so the scale is
  // 1.5.
  for (const auto& [width, height, scale] : {std::tuple{1600, 600, 1.0f}, {800, 1200, 1.0f}, {1200, 1200, 1.5f}}) {
    EXPECT_NEAR(c->scaleFor(width, height), scale, 1e-5f) << width << "x" << height;
    // The canvas size is the screen divided by the scale: 1200x1200 at 1.5 is 800x800 units, which
    // still holds 800x600. The small allowance absorbs float rounding in that division.
    const Vec2 size = c->sizeFor(width, height);
    EXPECT_TRUE(size.x >= 800 - 1e-3f && size.y >= 600 - 1e-3f) << width << "x" << height;
  }
  // With equal ratios there is nothing to choose (2 and 2), and on a screen narrower than the
  // reference the scale drops below one: 400/800 = 0.5 against 600/600 = 1.
  for (const auto& [width, height, scale] : {std::tuple{1600, 1200, 2.0f}, {400, 600, 0.5f}})
    EXPECT_NEAR(c->scaleFor(width, height), scale, 1e-5f) << width << "x" << height;
  // Expand is still in force here: the scale is 1, so the spare width goes into a wider canvas.
  EXPECT_EQ(c->sizeFor(1600, 600), Vec2(1600, 600));
  c->screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
  c->scaleMode = CanvasScaleMode::ConstantPixelSize;
  c->scaleFactor = 1.5f;
  // In this mode the screen size and the reference resolution play no part in the scale; the
  // canvas is the screen divided by scaleFactor, 1200/1.5 = 800 by 600/1.5 = 400.
  EXPECT_EQ(c->scaleFor(1600, 600), 1.5f);
  EXPECT_EQ(c->sizeFor(1200, 600), Vec2(800, 400));
}

TEST_F(UiTest, HitTestingFindsTheTopmostElementAndItsNearestHandler) {
  Button& under = button("Under", {100, 100, 200, 100});
  Button& over = button("Over", {150, 100, 200, 100});  // a later sibling, drawn on top
  // Under spans x from 100 to 300 and Over from 150 to 350. The centre of Under plus 40 is x =
  // 240, inside both; minus 60 it is x = 140, inside Under alone.
  const Vec2 overlap = centreOf(under.gameObject()) + Vec2(40, 0);
  EXPECT_EQ(ui().handlerAt(overlap), &over.gameObject());
  EXPECT_EQ(ui().handlerAt(centreOf(under.gameObject()) - Vec2(60, 0)), &under.gameObject());
  EXPECT_EQ(ui().raycast({5, 5}), nullptr);

  // A caption over the button is no raycast target; an icon inside it leads to the button.
  GameObject& caption = element("Caption", {0, 0, 200, 100}, &over.transform());
  caption.addComponent<Text>()->text = "Play";
  GameObject& icon = element("Icon", {0, 0, 50, 50}, &over.transform());
  icon.addComponent<Image>();
  // The caption fills the whole button, yet the ray reports the button itself, since text is no
  // raycast target by default. The icon's image does take the ray, and handlerAt then climbs from
  // it to the button.
  EXPECT_EQ(ui().raycast(overlap), &over.gameObject());
  EXPECT_EQ(ui().raycast(centreOf(icon)), &icon);
  EXPECT_EQ(ui().handlerAt(centreOf(icon)), &over.gameObject());

  // A cover on a canvas of a lower sort order stays below; raised, it takes the hit.
  auto* overlayCanvas = game.createObject("Overlay").addComponent<Canvas>();
  // The cover stretches over its whole canvas, so the sort order alone decides whether it lies
  // beneath or above the buttons.
  overlayCanvas->sortOrder = -1;
  GameObject& cover = game.createObject("Cover", &overlayCanvas->transform());
  auto* coverRect = cover.addComponent<RectTransform>();
  coverRect->anchorMin = {0, 0};
  coverRect->anchorMax = {1, 1};
  coverRect->sizeDelta = {0, 0};
  auto* coverImage = cover.addComponent<Image>();
  EXPECT_EQ(ui().handlerAt(overlap), &over.gameObject());
  overlayCanvas->sortOrder = 1;
  EXPECT_EQ(ui().raycast(overlap), &cover);
  // handlerAt takes the topmost hit first and climbs from there through the parents. It does not
  // go on to elements underneath when that climb finds nothing.
  EXPECT_EQ(ui().handlerAt(overlap), nullptr) << "the cover has no handler, and it hides the buttons";
  mouseClick(overlap);
  EXPECT_TRUE(g_calls.empty());

  // The cover is taken out in three ways: image disabled, object inactive, canvas disabled. Each
  // is undone before its successor is checked, so that no check passes because of an earlier one.
  coverImage->setEnabled(false);
  EXPECT_EQ(ui().handlerAt(overlap), &over.gameObject());
  coverImage->setEnabled(true);
  cover.setActive(false);
  EXPECT_EQ(ui().handlerAt(overlap), &over.gameObject());
  // The canvas is disabled before the cover is made active again, so the disabled canvas is the
  // one thing left that keeps the cover out of the hit test.
  overlayCanvas->setEnabled(false);
  cover.setActive(true);
  EXPECT_EQ(ui().handlerAt(overlap), &over.gameObject()) << "a disabled canvas draws nothing";

  // A button that cannot be used still covers what lies below it.
  over.interactable = false;
  EXPECT_EQ(ui().handlerAt(overlap), &over.gameObject());
  // Under lies at this point too, but the click must not fall through to it when Over refuses.
  mouseClick(overlap);
  EXPECT_TRUE(g_calls.empty());
}

TEST(UiScene, AButtonClickFiresItsBoundCallsInOrder) {
  torvane_test::TempContentDir content;
  // Bindings point at their target by id ("menu"), not by object name ("MainMenu"), while the
  // lookup further down uses the path of names. The order of the onClick array is the order in
  // which the calls fire.
  content.write("scenes/Menu.json", R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "play", "name": "Play", "parent": "canvas", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [160, 40]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [
        {"target": "menu", "component": "UiProbe", "operation": "Record", "argument": "first"},
        {"target": "menu", "component": "UiProbe", "operation": "Record", "argument": "second"}]}}]},
    {"id": "menu", "name": "MainMenu", "components": [{"type": "UiProbe"}]}
  ]})");
  Engine game(EngineOptions{content.path(), content.path() + "/data"});
  g_calls.clear();
  ASSERT_TRUE(game.loadSceneNow("Menu"));
  GameObject& play = *game.find("Canvas/Play");
  // Listeners added in code run after the bound calls, so this entry is expected last although it
  // shares the event with them.
  play.getComponent<Button>()->onClick.addListener([] { g_calls.push_back("listener"); });

  const Vec2 centre{640, 360};  // the middle of the default 1280×720 screen
  game.input().queueMouseMove(centre);
  game.input().queueKey(Key::Mouse0, true);
  game.tick(1.0 / 60);
  EXPECT_TRUE(g_calls.empty()) << "a press alone is no click";
  EXPECT_TRUE(play.getComponent<Button>()->isPressed());
  game.input().queueKey(Key::Mouse0, false);
  game.tick(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second", "listener"}));

  g_calls.clear();
  // A click by object needs no queued pointer events, and fires the same calls in the same order
  // as the mouse did.
  EXPECT_EQ(UiSystem::of(game).click(play), "");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second", "listener"}));
}

// An overlay that holds the game's input is UI itself: the mouse still clicks.
TEST_F(UiTest, TheMouseStillClicksWhileAnOverlayHoldsTheGamesInput) {
  Button& b = button("Close", {10, 10, 100, 40});
  const int overlay = 0;
  // The address of a local variable serves as the holder's identity; its value plays no part in
  // the test.
  game.input().holdForOverlay(&overlay);
  mouseClick(centreOf(b.gameObject()));
  EXPECT_EQ(g_calls, std::vector<std::string>{"Close"});
  // The release was delivered in the tick that just ran, and the UI acted on it, but the game's
  // own queries stay silent while the overlay holds the input.
  EXPECT_FALSE(game.input().getKeyUp(Key::Mouse0));
}

// A list kept by an object that outlived its scene drops the calls bound there, and keeps the rest.
TEST_F(UiTest, AnEventListForgetsTheCallsWhoseTargetIsGone) {
  GameObject& other = game.createObject("Other");
  other.addComponent<UiProbe>();
  EventList list;
  list.add({Ref<GameObject>(&other), "UiProbe", "Record", std::string("gone")});
  list.add({Ref<GameObject>(&probe->gameObject()), "UiProbe", "Record", std::string("kept")});
  list.addListener([] { g_calls.push_back("listener"); });
  // The tick between destroying the target and pruning the list lets the engine process the
  // destruction before the list looks for its targets.
  game.destroy(other);
  game.tick(1.0 / 60);
  list.forgetGoneTargets();
  list.invoke();
  // Only bound calls are counted. The listener is still in the list, as the recorded calls show,
  // but has no target object that could be gone.
  EXPECT_EQ(list.calls().size(), 1u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"kept", "listener"}));
  EXPECT_TRUE(game.log().lines().empty());
}

TEST_F(UiTest, APressReleasedElsewhereIsNoClick) {
  Button& b = button("Fire", {100, 100, 100, 100});
  mouse(centreOf(b.gameObject()), true);
  // The button covers x from 100 to 200, so a release at x = 700 is well clear of it. The pressed
  // state has to end all the same, or the button would stay down after the pointer has left.
  mouse({700, 500}, false);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(b.isPressed());
}

TEST_F(UiTest, ClicksByObjectAreRefusedWithAReasonWhenNoPlayerCouldClick) {
  Button& b = button("Buy", {100, 100, 100, 100});
  GameObject& label = element("Label", {0, 0, 100, 100}, &b.transform());
  label.addComponent<Text>();
  GameObject& plain = element("Plain", {300, 300, 10, 10});

  EXPECT_EQ(ui().click(label), "") << "a click on a button's text is the button's";
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Buy"}));

  // A case breaks one condition, names the exact reason expected, and mends the condition again,
  // because all cases share the same button and canvas.
  struct Case {
    std::function<void()> breakIt, mendIt;
    const char* reason;
  };
  const Case cases[] = {
      {[&] { b.interactable = false; }, [&] { b.interactable = true; }, "'Canvas/Buy': its Button is not interactable"},
      {[&] { b.setEnabled(false); }, [&] { b.setEnabled(true); }, "'Canvas/Buy': its Button is disabled"},
      {[&] { b.gameObject().setActive(false); }, [&] { b.gameObject().setActive(true); }, "'Canvas/Buy' is inactive"},
      {[&] { canvas->setEnabled(false); }, [&] { canvas->setEnabled(true); }, "'Canvas/Buy' is on a disabled canvas"},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    c.breakIt();
    EXPECT_EQ(ui().click(b.gameObject()), c.reason);
    // The position is read while the case is broken, so screenRect must still give a value for an
    // inactive object or a disabled canvas. The real pointer has to be refused just as the click
    // by object was.
    mouseClick(centreOf(b.gameObject()));
    EXPECT_TRUE(g_calls.empty()) << c.reason;
    c.mendIt();
  }
  // The search for a handler also covers the parents, as the label above shows. Here the parent is
  // the bare canvas, so nothing is found and the reason lists what would have counted.
  EXPECT_EQ(ui().click(plain), "'Canvas/Plain' has nothing to click (no Button, Toggle, InputField or EventTrigger)");
}

TEST_F(UiTest, ButtonsShowTheirStateThroughTheirTargetGraphic) {
  Button& b = button("Start", {100, 100, 100, 100});
  Image& image = *b.getComponent<Image>();
  b.colors.highlightedColor = {0, 1, 0, 1};
  b.colors.pressedColor = {1, 0, 0, 1};
  b.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  const Vec2 centre = centreOf(b.gameObject());
  mouse(centre);
  EXPECT_EQ(b.state(), SelectionState::Highlighted);
  EXPECT_EQ(image.tint, (Color{0, 1, 0, 1}));
  mouse(centre, true);
  EXPECT_EQ(b.state(), SelectionState::Pressed);
  EXPECT_EQ(image.drawnColor(), (Color{1, 0, 0, 1}));
  // The pointer moves off the button before the release, which is why the state falls back to
  // Normal; a release over the button would leave it hovered.
  mouse({700, 500}, false);
  EXPECT_EQ(b.state(), SelectionState::Normal);
  b.interactable = false;
  // A tick follows the change of interactable so that the tint can take the disabled colour before
  // it is read.
  game.tick(1.0 / 60);
  EXPECT_EQ(image.tint, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(UiTest, TogglesFlipOnClickAndShowTheirMarkWhileOn) {
  GameObject& o = element("AutoFire", {100, 100, 50, 50});
  o.addComponent<Image>();
  auto* toggle = o.addComponent<Toggle>();
  GameObject& mark = element("Checkmark", {0, 0, 50, 50}, &o.transform());
  toggle->graphic.reset(mark.addComponent<Image>());
  toggle->onValueChanged.add({Ref<GameObject>(&probe->gameObject()), "UiProbe", "Record", std::string("changed")});

  mouseClick(centreOf(o));
  // A fresh toggle starts on, so the first click turns it off and the second, by object, turns it
  // on again. The mark shows the state through its alpha, 0 or 1, and keeps its image component.
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(mark.getComponent<Image>()->tint.a, 0);
  EXPECT_EQ(ui().click(o), "");
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(mark.getComponent<Image>()->tint.a, 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"changed", "changed"}));

  // The silent setter turns the toggle off without an event. The notifying setter then finds the
  // value already false and has nothing to report, so the count stays at the two earlier clicks.
  toggle->setIsOnWithoutNotify(false);
  toggle->setIsOn(false);
  EXPECT_EQ(g_calls.size(), 2u) << "no change, no event";
  toggle->interactable = false;
  mouseClick(centreOf(o));
  EXPECT_FALSE(toggle->isOn);
}

TEST_F(UiTest, InputFieldsTakeTypedTextWhileFocused) {
  GameObject& o = element("Feedback", {100, 100, 300, 40});
  o.addComponent<Image>();
  auto* field = o.addComponent<InputField>();
  GameObject& shown = element("Text", {0, 0, 300, 40}, &o.transform());
  field->textComponent.reset(shown.addComponent<Text>());
  GameObject& hint = element("Placeholder", {0, 0, 300, 40}, &o.transform());
  field->placeholder.reset(hint.addComponent<Text>());
  field->characterLimit = 8;
  field->onValueChanged.add({Ref<GameObject>(&probe->gameObject()), "UiProbe", "Record", std::string("value")});
  field->onEndEdit.add({Ref<GameObject>(&probe->gameObject()), "UiProbe", "Record", std::string("end")});
  game.tick(1.0 / 60);

  // Typed text goes to the focused field, and nothing has been clicked yet.
  ui().typeText("ignored");
  EXPECT_EQ(field->text, "") << "not focused";
  mouseClick(centreOf(o));
  ASSERT_TRUE(field->isFocused());
  ui().typeText("h\xC3\xA9llo w\xC3\xB6rld");  // "héllo wörld": the limit counts characters
  EXPECT_EQ(field->text, "h\xC3\xA9llo w\xC3\xB6");
  EXPECT_EQ(shown.getComponent<Text>()->text, field->text);
  EXPECT_FALSE(hint.getComponent<Text>()->enabled());
  game.input().queueKey(Key::Backspace, true);
  game.tick(1.0 / 60);
  EXPECT_EQ(field->text, "h\xC3\xA9llo w") << "a two-byte character goes at once";
  game.input().queueKey(Key::Return, true);
  game.tick(1.0 / 60);
  EXPECT_FALSE(field->isFocused());
  // One "value" stands for the whole typed string and one for the backspace, not one per
  // character. Return adds the single "end" and leaves the text unchanged.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"value", "value", "end"}));

  // Pressing anywhere else ends the editing too.
  g_calls.clear();
  EXPECT_EQ(ui().click(o), "");
  // This spot holds no element. The press ends the editing, and as the text did not change there
  // is an "end" without a "value" before it.
  mouseClick({790, 10});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"end"}));
  field->setText("");
  EXPECT_TRUE(hint.getComponent<Text>()->enabled());
}

TEST_F(UiTest, EventTriggersFireOnPressAndReleaseForHoldToInteract) {
  // The trigger sits inside a button so that any event passed further up would show as "Panel" in
  // the recorded calls.
  Button& parent = button("Panel", {0, 0, 400, 400});
  GameObject& interact = element("Interact", {100, 100, 100, 100}, &parent.transform());
  interact.addComponent<Image>();
  auto* trigger = interact.addComponent<EventTrigger>();
  const Ref<GameObject> target(&probe->gameObject());
  trigger->pointerDown.add({target, "UiProbe", "Record", std::string("down")});
  trigger->pointerUp.add({target, "UiProbe", "Record", std::string("up")});
  trigger->pointerClick.add({target, "UiProbe", "Record", std::string("click")});
  const Vec2 centre = centreOf(interact);

  mouse(centre, true);
  // Holding sends no repeats: thirty frames later there is still the single "down".
  game.runFrames(30);  // held
  EXPECT_EQ(g_calls, (std::vector<std::string>{"down"}));
  mouse(centre, false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"down", "up", "click"})) << "the parent button hears nothing";

  // A finger, and a tap begun and ended within one frame.
  g_calls.clear();
  game.input().queueTouch({3, centre, TouchPhase::Began});
  game.tick(1.0 / 60);
  game.input().queueTouch({3, centre, TouchPhase::Ended});
  game.tick(1.0 / 60);
  // Finger 4 arrives with its end alone, which is how a tap shorter than a frame looks. It must
  // still give the full down, up and click.
  game.input().queueTouch({4, centre, TouchPhase::Ended});
  game.tick(1.0 / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"down", "up", "click", "down", "up", "click"}));

  // The driver's hold.
  g_calls.clear();
  // The press by object lasts across frames until release is called, which then gives the up and
  // the click together. A second release has nothing left to end.
  EXPECT_EQ(ui().press(interact), "");
  game.runFrames(10);
  EXPECT_EQ(ui().release(), "");
  EXPECT_EQ(ui().release(), "nothing is pressed");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(UiText, MarkupStaysInTheTextAndIsStrippedForReading) {
  Engine game;
  auto* text = game.createObject("Score").addComponent<Text>();
  text->text = "<color=red> - 5</color> and <b>bold</b> <3";
  // The colour and bold tags are removed, but the trailing "<3" is no tag and stays in the visible
  // text.
  EXPECT_EQ(text->visibleText(), " - 5 and bold <3");
  EXPECT_EQ(text->text, "<color=red> - 5</color> and <b>bold</b> <3");
  EXPECT_FALSE(text->raycastTarget);

  auto* filler = game.createObject("Filler").addComponent<Image>();
  // The setter clamps to the range up to 1, so 1.5 is stored as 1. The field keeps whatever value
  // is assigned, and drawnFill decides by the image type whether it has an effect.
  filler->setFillAmount(1.5f);
  EXPECT_EQ(filler->fillAmount, 1);
  filler->fillAmount = 0.3f;
  EXPECT_EQ(filler->drawnFill(), 1) << "only filled images show their fill";
  filler->imageType = ImageType::Filled;
  EXPECT_FLOAT_EQ(filler->drawnFill(), 0.3f);
}

}  // namespace uitest
