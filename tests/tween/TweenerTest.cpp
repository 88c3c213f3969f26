// Tweens on the game clock: final values reached exactly at the end, delays, time scale 0, the
// shake's path, and ending tweens by object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/TempContent.h"
#include "tween/Tweener.h"

using engine::Vec3;

namespace {

// Members initialise in declaration order: the engine comes from content, and box and tweens refer
// into that engine, so both must stay below it.
struct Tweens : ::testing::Test {
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e = content.engine();
  engine::GameObject& box = e->createObject("Box");
  tween::Tweener& tweens = tween::Tweener::of(*e);
};

// A row fixes the target value and the 1 s length; the test passes in the delay and callback
// through the settings.
struct KindCase {
  const char* name;
  std::function<void(tween::Tweener&, engine::GameObject&, tween::TweenSettings)> start;  // 1 s long
  std::function<bool(const engine::Transform&)> atEnd;
};

bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; }

tween::TweenSettings settings(std::function<void()> onComplete, double delay = 0) {
  tween::TweenSettings s;
  s.delay = delay;
  s.onComplete = std::move(onComplete);
  return s;
}

tween::ShakeSettings shakeOf(double duration, float strength, int vibration, bool snap = false) {
  tween::ShakeSettings s;
  s.duration = duration;
  s.strength = strength;
  s.vibration = vibration;
  s.snap = snap;
  return s;
}

// The end checks use exact equality, without a tolerance. The moveY row expects x 1 and z 3
// because the test starts the box at (1, 0, 3), so change both together.
const KindCase kKinds[] = {
    {"moveY", [](auto& t, auto& o, auto s) { t.moveY(o, 2, 1, false, s); },
     [](const engine::Transform& t) { return t.position() == Vec3(1, 2, 3); }},
    {"scaleTo", [](auto& t, auto& o, auto s) { t.scaleTo(o, 0.85f, 1, s); },
     [](const engine::Transform& t) { return t.localScale() == Vec3(0.85f); }},
    {"rotateLocal", [](auto& t, auto& o, auto s) { t.rotateLocal(o, {-110, 0, 0}, 1, s); },
     [](const engine::Transform& t) { return t.localRotation() == engine::quatFromEuler({-110, 0, 0}); }},
};

}  // namespace

TEST_F(Tweens, EachKindEndsOnItsFinalValueExactlyWhenItsTimeIsUp) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // One box serves every row, so its pose is set afresh; otherwise moveY's final height of 2
    // would fail the next row's delay check.
    box.transform().setPosition({1, 0, 3});
    box.transform().setLocalScale(Vec3(0.5f));
    box.transform().setLocalRotation({1, 0, 0, 0});
    int completed = 0;
    // At 60 frames a second the 0.5 s delay takes 30 frames and the tween 60 more: after 59 it
    // must still be short of its end, and the next frame must land on it.
    kind.start(tweens, box, settings([&] { ++completed; }, 0.5));
    e->runFrames(30);  // the delay: nothing moves yet
    EXPECT_TRUE(box.transform().position() == Vec3(1, 0, 3) && box.transform().localScale() == Vec3(0.5f) &&
                box.transform().localRotation() == engine::Quat(1, 0, 0, 0));
    e->runFrames(59);
    EXPECT_FALSE(kind.atEnd(box.transform()));
    EXPECT_EQ(completed, 0);
    e->runFrames(1);
    EXPECT_TRUE(kind.atEnd(box.transform()));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.isTweening(box));
    e->runFrames(10);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(Tweens, NothingMovesWhileTimeStands) {
  tweens.moveY(box, 2, 1);
  e->runFrames(30);
  const float halfway = box.transform().position().y;
  EXPECT_GT(halfway, 0.5f);  // eased out: more than half the way at half the time
  e->setTimeScale(0);
  // Unscaled, these frames would last 10 s, ten times the tween; the 30 frames after them supply
  // just the half second still owed.
  e->runFrames(600);
  EXPECT_EQ(box.transform().position().y, halfway);
  e->setTimeScale(1);
  e->runFrames(30);
  EXPECT_EQ(box.transform().position().y, 2);
}

TEST_F(Tweens, TheLocalRotationTurnsTheShortWayRound) {
  // From 350° to 10° is 20° through 0° or 340° the other way. Linear easing puts frame 30 of 60 at
  // the exact middle, where forward is +z on the short way and -z on the long one.
  box.transform().setLocalEulerAngles({0, 350, 0});
  tween::TweenSettings linear;
  linear.ease = tween::Ease::Linear;
  tweens.rotateLocal(box, {0, 10, 0}, 1, linear);
  e->runFrames(30);
  const Vec3 forward = box.transform().forward();
  EXPECT_NEAR(forward.x, 0, 1e-4);  // through 0°, not through 180°
  EXPECT_GT(forward.z, 0.99f);
}

TEST_F(Tweens, AShakeStaysWithinItsStrengthAndComesHome) {
  // A start away from the origin shows that the shake is centred on the object's own place and
  // returns there.
  box.transform().setLocalPosition({4, 1, 0});
  tweens.shakePosition(box, shakeOf(1, 0.5f, 10));
  float farthest = 0;
  for (int frame = 0; frame < 59; ++frame) {
    e->runFrames(1);
    farthest = std::max(farthest, glm::length(box.transform().localPosition() - Vec3(4, 1, 0)));
  }
  // The lower bound matters too: a shake that never moved the box would pass the upper one.
  EXPECT_GT(farthest, 0.2f);
  EXPECT_LE(farthest, 0.5f + 1e-5f);
  e->runFrames(1);
  EXPECT_EQ(box.transform().localPosition(), Vec3(4, 1, 0));
}

TEST_F(Tweens, ASnappedShakeStandsOnWholeNumbersAndTheSameSeedShakesTheSameWay) {
  // Each call builds its own engine with seed 7, so two runs share no random state and must match
  // position for position. The 30 frames cover the whole 0.5 s shake.
  auto path = [](bool snap) {
    enginetest::TempContent c;
    auto engine = c.engine(7);
    auto& o = engine->createObject("Box");
    tween::Tweener::of(*engine).shakePosition(o, shakeOf(0.5, 3, 6, snap));
    std::vector<Vec3> at;
    for (int frame = 0; frame < 30; ++frame) {
      engine->runFrames(1);
      at.push_back(o.transform().localPosition());
    }
    return at;
  };
  EXPECT_EQ(path(false), path(false));
  for (Vec3 p : path(true)) EXPECT_TRUE(p == glm::round(p)) << p.x << " " << p.y << " " << p.z;
}

TEST_F(Tweens, KillEndsOneObjectsTweensWhereTheyStandOrAtTheirEnd) {
  auto& other = e->createObject("Other");
  int completed = 0;
  tweens.moveY(box, 2, 1, false, settings([&] { ++completed; }));
  tweens.scaleTo(box, 3, 1, settings([&] { ++completed; }));
  tweens.moveY(other, 2, 1);
  e->runFrames(30);
  const Vec3 stoppedAt = box.transform().position();
  // The count covers the box's move and scale, not the other object's move. Another 60 frames
  // would let a surviving tween finish and raise the completed count.
  EXPECT_EQ(tweens.kill(box), 2);
  e->runFrames(60);
  EXPECT_TRUE(near(box.transform().position(), stoppedAt));
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(other.transform().position().y, 2);  // the other object's tween ran on

  tweens.scaleTo(box, 3, 1, settings([&] { ++completed; }));
  // With true, the final scale and the callback both arrive inside the call, as no frame runs
  // before the checks.
  EXPECT_EQ(tweens.kill(box, true), 1);
  EXPECT_EQ(box.transform().localScale(), Vec3(3));
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, ATweenOfADestroyedObjectEndsQuietly) {
  bool completed = false;
  tweens.scaleTo(box, 2, 1, settings([&] { completed = true; }));
  e->destroy(box);
  // 90 frames outlast the 1 s tween, so a late callback or a logged complaint would have shown by
  // now.
  e->runFrames(90);
  EXPECT_EQ(tweens.activeCount(), 0u);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(e->log().lines().empty());
}
