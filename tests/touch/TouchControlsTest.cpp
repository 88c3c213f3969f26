// The touch controls: the animated show and hide on the game clock, ending exactly in place or
// switched off, turning round mid-way, a button's sprite set by name, and drawn only while touch
// is the input in use.
#include <gtest/gtest.h>

#include <functional>

#include "engine/TempContent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "touch/TouchControls.h"

using engine::Vec2;

namespace {

const Vec2 kRest{0, 40};
const Vec2 kHidden{0, -160};  // the rest place plus the scene's offset of -200

struct Touch : ::testing::Test {
  void SetUp() override {
    // A 1×1 PNG header is all a sprite needs here.
    content.write("sprites/grab.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1", 24));
    content.scene("Controls", R"([
      {"id": "canvas", "name": "TouchCanvas", "components": [{"type": "Canvas"},
        {"type": "TouchControls", "fields": {"controls": "group", "animationSeconds": 0.25, "hiddenOffset": [0, -200]}}]},
      {"id": "group", "name": "Controls", "parent": "canvas", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 40]}}]},
      {"id": "fire", "name": "Fire", "parent": "group", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "TouchButton", "fields": {"buttonName": "Fire"}}]},
      {"id": "use", "name": "UseButton", "parent": "group", "active": false, "components": [{"type": "RectTransform"},
        {"type": "Image"}, {"type": "TouchButton", "fields": {"buttonName": "Use"}}]}])");
    e = content.engine();
    ASSERT_TRUE(e->loadSceneNow("Controls"));
    touch = touch::TouchControls::find(*e);
    ASSERT_NE(touch, nullptr);
    group = e->findByPath("TouchCanvas/Controls");
  }
  Vec2 at() const { return group->getComponent<engine::RectTransform>()->anchoredPosition; }

  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e;
  touch::TouchControls* touch = nullptr;
  engine::GameObject* group = nullptr;
};

}  // namespace

TEST_F(Touch, AnimatedHideAndShowSlideForTheirTimeAndEndExactly) {
  touch->HideTouchControls(true);
  e->runFrames(7);
  EXPECT_TRUE(group->activeSelf());
  EXPECT_LT(at().y, kRest.y);
  EXPECT_GT(at().y, kHidden.y);
  e->runFrames(8);  // 0.25 s
  EXPECT_FALSE(group->activeSelf());
  EXPECT_FALSE(touch->isAnimating());

  touch->ShowTouchControls(true);
  EXPECT_TRUE(group->activeSelf());  // at once, from where it hid
  EXPECT_EQ(at(), kHidden);
  e->runFrames(14);
  EXPECT_NE(at(), kRest);
  e->runFrames(1);
  EXPECT_EQ(at(), kRest);
  EXPECT_TRUE(touch->isShown());
  EXPECT_FALSE(touch->isAnimating());
}

TEST_F(Touch, AShowDuringAHideTurnsRoundFromWhereTheControlsAre) {
  touch->HideTouchControls(true);
  e->runFrames(6);  // 40 % of the way out
  touch->ShowTouchControls(true);
  e->runFrames(5);
  EXPECT_TRUE(touch->isAnimating());
  e->runFrames(1);  // back in 0.1 s
  EXPECT_EQ(at(), kRest);
  EXPECT_TRUE(group->activeSelf());
}

TEST_F(Touch, TheSlideStandsWhileTimeStandsAndTheInstantVariantsActAtOnce) {
  touch->HideTouchControls(true);
  e->runFrames(3);
  const Vec2 stopped = at();
  e->setTimeScale(0);
  e->runFrames(100);
  EXPECT_EQ(at(), stopped);
  e->setTimeScale(1);

  touch->HideTouchControls(false);
  EXPECT_FALSE(group->activeSelf());
  touch->ShowTouchControls(false);
  EXPECT_TRUE(group->activeSelf());
  EXPECT_EQ(at(), kRest);
}

TEST_F(Touch, AButtonsSpriteIsSetByItsNameEvenWhileItIsHidden) {
  auto sprite = e->assets().load<engine::Sprite>("sprites/grab.png");
  EXPECT_TRUE(touch->SetButtonSprite("Use", sprite));
  EXPECT_EQ(e->findByPath("TouchCanvas/Controls/UseButton")->getComponent<engine::Image>()->sprite, sprite);
  EXPECT_EQ(e->findByPath("TouchCanvas/Controls/Fire")->getComponent<engine::Image>()->sprite, nullptr);
  EXPECT_FALSE(touch->SetButtonSprite("Jump", sprite));
  EXPECT_TRUE(e->log().contains("the touch controls have no button named 'Jump'", engine::LogLevel::Error));
}

// The controls are drawn only while touch is in use: hidden at first on a desktop, the first touch
// draws them, a key, a mouse button or the pointer moving hides them again. Their own state (shown,
// sliding) goes on exactly as driven, drawn or not.
TEST(TouchInputMode, TouchDrawsTheControlsMouseAndKeysHideThemTheirStateUntouched) {
  enginetest::TempContent content;
  content.scene("Controls", R"([
    {"id": "canvas", "name": "TouchCanvas", "components": [{"type": "Canvas"},
      {"type": "TouchControls", "fields": {"controls": "group", "animationSeconds": 0.25, "hiddenOffset": [0, -200]}},
      {"type": "TouchInputMode"}]},
    {"id": "group", "name": "Controls", "parent": "canvas", "components": [{"type": "RectTransform"}]}])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("Controls"));
  auto* controls = touch::TouchControls::find(*e);
  auto* canvas = e->findByPath("TouchCanvas")->getComponent<engine::Canvas>();
  engine::Input& input = e->input();
  e->runFrames(1);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_TRUE(controls->isShown());

  struct Step {
    const char* what;
    std::function<void()> act;
    bool drawn;
  };
  const Step steps[] = {
      {"a finger goes down", [&] { input.queueTouch({0, {100, 600}, engine::TouchPhase::Began}); }, true},
      {"the finger is lifted", [&] { input.queueTouch({0, {100, 600}, engine::TouchPhase::Ended}); }, true},
      {"a key", [&] { input.queueKey(engine::Key::W, true); }, false},
      {"another touch", [&] { input.queueTouch({1, {900, 600}, engine::TouchPhase::Began}); }, true},
      {"the pointer moves", [&] { input.queueMouseMove({400, 300}, {5, 0}); }, false},
      {"a touch again", [&] { input.queueTouch({1, {900, 600}, engine::TouchPhase::Moved}); }, true},
      {"a mouse button", [&] { input.queueKey(engine::Key::Mouse0, true); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    e->runFrames(1);
    EXPECT_EQ(canvas->enabled(), step.drawn);
  }

  // A slide runs on while the controls are not drawn and is where it should be when they are.
  controls->HideTouchControls(true);
  e->runFrames(7);
  EXPECT_FALSE(canvas->enabled());
  EXPECT_TRUE(controls->isAnimating());
  const double part = controls->shownFraction();
  EXPECT_GT(part, 0);
  EXPECT_LT(part, 1);
  input.queueTouch({2, {640, 360}, engine::TouchPhase::Began});
  e->runFrames(1);
  EXPECT_TRUE(canvas->enabled());
  EXPECT_FALSE(controls->isShown());
  EXPECT_LT(controls->shownFraction(), part);
}
