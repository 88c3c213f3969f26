// The touch controls: the animated show and hide on the game clock, ending exactly in place or
// switched off, turning round mid-way, and a button's sprite set by name.
#include <gtest/gtest.h>

#include "engine/TempContent.h"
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
