// The scene behaviours that move things, each on its occasion and with its timing: the swing and
// the ride of Oscillation, MoveForward and MoveOnTimeScale against the time scale, the sky turning
// with the game clock, looking at and turning about a target, the test walker.
#include "PropsScene.h"
#include "engine/anim/Animator.h"
#include "engine/scene/AutoRotate.h"
#include "engine/scene/RenderSettings.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CharacterController.h"
#include "props/LookAtTarget.h"
#include "props/MoveForward.h"
#include "props/MoveOnTimeScale.h"
#include "props/Oscillation.h"
#include "props/RotateAround.h"
#include "props/SimpleFPSController.h"
#include "props/SkyboxRotation.h"

using namespace propstest;
using engine::Vec3;

namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what = "") {
  EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against ("
                                           << b.x << ", " << b.y << ", " << b.z << ")";
}

float yawOf(const engine::Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// The player for riding: tagged "Player", a character controller the volumes notice.
engine::GameObject& player(PropsScene& s, Vec3 at) {
  engine::GameObject& p = s.object("Player", at);
  p.setTag("Player");
  p.addComponent<engine::CharacterController>()->center = {0, 1, 0};
  return p;
}

}  // namespace

// Per frame it moves by direction × sin(t) × speed × dt; summed, that is p0 + s·d·(cos t0 − cos t):
// a swing of amplitude s·|d| about a fixed middle, with no drift from one period to the next.
TEST(Oscillation, SwingsAboutItsStartWithAPeriodOfTwoPiAndNoDrift) {
  PropsScene s;
  s.seconds(1);  // not at the clock's start, so that the middle of the swing is not where it starts
  engine::GameObject& platform = s.object("Platform", {0, 2, 0});
  auto* swing = platform.addComponent<torvane::Oscillation>();
  swing->direction = {0, 0, 2};
  swing->speed = 1.5f;
  s.frames(1);  // the first update
  const double t1 = s.engine().time();
  const Vec3 p1 = platform.transform().position();
  const auto expected = [&] {
    return p1 + swing->direction * (swing->speed * float(std::cos(t1) - std::cos(s.engine().time())));
  };
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 7 * 60; ++frame) {  // more than a whole period
    s.frames(1);
    expectNear(platform.transform().position(), expected(), 0.05f, "at " + std::to_string(s.engine().time()));
    lowest = std::min(lowest, platform.transform().position().z);
    highest = std::max(highest, platform.transform().position().z);
  }
  EXPECT_NEAR(highest - lowest, 2 * swing->speed * glm::length(swing->direction), 0.05f);
  s.seconds(60);  // many periods on, the swing has not drifted
  expectNear(platform.transform().position(), expected(), 0.1f);
}

TEST(Oscillation, ThePlayerRidesWhileInTheVolumeAndIsLetGoWhereverThePlatformIs) {
  PropsScene s;
  engine::GameObject& platform = s.object("Platform", {0, 0, 10});
  auto* volume = platform.addComponent<engine::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {4, 3, 4};
  volume->center = {0, 1.5f, 0};
  auto* swing = platform.addComponent<torvane::Oscillation>();
  swing->direction = {1, 0, 0};
  swing->speed = 2;
  engine::GameObject& rider = player(s, {0, 0, 0});
  engine::GameObject& crate = s.object("Crate", {0, 0, 0});
  crate.addComponent<engine::CharacterController>()->center = {0, 1, 0};  // untagged: never rides
  s.frames(2);
  rider.transform().setPosition(platform.transform().position());
  crate.transform().setPosition(platform.transform().position() + Vec3(0.5f, 0, 0));
  s.frames(3);
  EXPECT_EQ(rider.transform().parent(), &platform.transform());
  EXPECT_EQ(crate.transform().parent(), nullptr);
  const Vec3 offset = rider.transform().position() - platform.transform().position();
  s.seconds(1);
  expectNear(rider.transform().position() - platform.transform().position(), offset, 0.01f, "riding along");
  rider.transform().setPosition(platform.transform().position() + Vec3(0, 0, 8));
  s.frames(3);
  const Vec3 whereLeft = rider.transform().position();
  EXPECT_EQ(rider.transform().parent(), nullptr);
  s.seconds(1);
  expectNear(rider.transform().position(), whereLeft, 0.01f, "left behind");
}

// MoveForward moves along its own axes at normal speed or faster, and not at all below it.
TEST(MoveForward, MovesInItsOwnAxesOnlyAtATimeScaleOfOneOrMore) {
  struct Case {
    double timeScale;
    float metres;  // along world +X in one second of real time
  };
  const Case cases[] = {{1, 5}, {2, 10}, {0.99, 0}, {0.4, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    PropsScene s;
    engine::GameObject& convoy = s.object("Convoy");
    convoy.transform().setEulerAngles({0, 90, 0});  // its forward is the world's +X
    convoy.addComponent<torvane::MoveForward>()->direction = {0, 0, 1};
    s.engine().setTimeScale(c.timeScale);
    s.seconds(1);
    expectNear(convoy.transform().position(), {c.metres, 0, 0}, 0.1f);
  }
}

TEST(MoveOnTimeScale, FreezesTheAnimatorAndTheSpinnerBelowNormalSpeed) {
  struct Case {
    double timeScale;
    bool running;
  };
  const Case cases[] = {{1, true}, {1.5, true}, {0.999, false}, {0.4, false}, {0, false}};
  PropsScene s;
  engine::GameObject& effect = s.object("Effect");
  auto* animator = effect.addComponent<engine::Animator>();
  auto* spinner = effect.addComponent<engine::AutoRotate>();
  effect.addComponent<torvane::MoveOnTimeScale>();
  s.object("Bare").addComponent<torvane::MoveOnTimeScale>();  // neither: nothing to do
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    s.engine().setTimeScale(c.timeScale);
    s.frames(1);
    EXPECT_EQ(animator->enabled(), c.running);
    EXPECT_EQ(spinner->enabled(), c.running);
  }
  EXPECT_EQ(s.errors(), "");
}

TEST(SkyboxRotation, TheSkyTurnsWithTheGameClockAndStandsWhilePaused) {
  PropsScene s;
  s.object("Sky").addComponent<torvane::SkyboxRotation>();
  s.seconds(2);
  const float turned = engine::RenderSettings::of(s.engine()).skyRotation;
  EXPECT_FLOAT_EQ(turned, static_cast<float>(s.engine().time()));
  EXPECT_FLOAT_EQ(engine::RenderSettings::of(s.engine()).getFloat("_Rotation"), turned);
  s.engine().setTimeScale(0);
  s.seconds(2);
  EXPECT_FLOAT_EQ(engine::RenderSettings::of(s.engine()).skyRotation, turned);
}

TEST(LookAtTarget, FacesItsTargetEveryFrameAndStaysPutWithoutOne) {
  PropsScene s;
  engine::GameObject& turret = s.object("Turret", {0, 1, 0});
  auto* look = turret.addComponent<torvane::LookAtTarget>();
  engine::GameObject& target = s.object("Target", {5, 1, 5});
  look->target = &target.transform();
  s.frames(1);
  expectNear(turret.transform().forward(), glm::normalize(Vec3(1, 0, 1)), 1e-3f);
  target.transform().setPosition({-5, 6, 0});
  s.frames(1);
  expectNear(turret.transform().forward(), glm::normalize(Vec3(-5, 5, 0)), 1e-3f);
  EXPECT_GT(turret.transform().up().y, 0.f);  // upright by the world's up
  look->target.reset();
  const Vec3 facing = turret.transform().forward();
  s.frames(5);
  expectNear(turret.transform().forward(), facing, 1e-6f);
}

// speed × 10 degrees a second about the vertical: in place, or round the target keeping its distance.
TEST(RotateAround, TurnsAboutTheVerticalInPlaceOrRoundItsTarget) {
  struct Case {
    const char* what;
    float speed;
    bool orbit;
  };
  const Case cases[] = {{"in place", 5, false}, {"in place, faster", 9, false}, {"round a target", 4.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PropsScene s;
    engine::GameObject& dish = s.object("Dish", {3, 2, 0});
    auto* turn = dish.addComponent<torvane::RotateAround>();
    turn->speed = c.speed;
    if (c.orbit) turn->target = &s.object("Mast", {0, 0, 0});
    s.frames(1);  // the first turn
    const float yaw0 = yawOf(dish.transform());
    const Vec3 from = dish.transform().position();
    s.seconds(1);
    float turned = yawOf(dish.transform()) - yaw0;
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, c.speed * 10, 0.5f);
    if (c.orbit) {
      EXPECT_NEAR(glm::length(Vec3(dish.transform().position().x, 0, dish.transform().position().z)), 3, 1e-3f);
      EXPECT_NEAR(dish.transform().position().y, 2, 1e-4f);
      const float swept = glm::degrees(std::acos(glm::dot(glm::normalize(Vec3(from.x, 0, from.z)),
                                                          glm::normalize(Vec3(dish.transform().position().x, 0,
                                                                              dish.transform().position().z)))));
      EXPECT_NEAR(swept, c.speed * 10, 0.5f);
    } else {
      expectNear(dish.transform().position(), from, 1e-5f);
    }
  }
}

TEST(SimpleFPSController, WalksByTheAxesJumpsWhileJumpIsHeldAndFalls) {
  PropsScene s;
  engine::GameObject& walker = s.object("Walker", {0, 0.05f, 0});
  auto* body = walker.addComponent<engine::CharacterController>();
  body->center = {0, 1, 0};
  auto* walk = walker.addComponent<torvane::SimpleFPSController>();
  s.seconds(0.5);
  EXPECT_EQ(walk->characterController.get(), body);
  EXPECT_NEAR(walker.transform().position().y, 0, 0.05f);  // stands on the ground
  s.engine().input().setAnalogAxis("Horizontal", 1);
  s.seconds(1);
  EXPECT_NEAR(walker.transform().position().x, walk->speed * 1, 0.3f);
  s.engine().input().setAnalogAxis("Horizontal", 0);
  s.engine().input().queueKey(engine::Key::Space, true);  // "Jump"
  s.frames(2);
  s.engine().input().queueKey(engine::Key::Space, false);
  float top = 0;
  for (int i = 0; i < 90; ++i) {
    s.frames(1);
    top = std::max(top, walker.transform().position().y);
  }
  // jumpSpeed² / (2 × gravity) = 1.6 m
  EXPECT_NEAR(top, walk->jumpSpeed * walk->jumpSpeed / (2 * walk->gravity), 0.2f);
  EXPECT_NEAR(walker.transform().position().y, 0, 0.05f);  // and back down
}
