// Timed routines: waits, nesting, stopping by name, and stopping themselves.
#include <gtest/gtest.h>

#include "TempContent.h"
#include "TestComponents.h"

using namespace enginetest;

namespace {
// Drives coroutine routines through an engine that is ticked by hand, so the waits are measured in
// simulated frames and not in real time. The tests start coroutines on the fixture's recorder
// component, advance the engine and compare what the bodies have pushed to the shared step list so
// far. The capturing lambdas are kept in named locals because a coroutine reads captures through
// its closure object, which must outlive the last resume.
constexpr double kFrame = 1.0 / 60.0;

struct Routines : ::testing::Test {
  TempContent content;
  // Members are initialised in the order declared: the engine needs the content, and the recorder
  // below is made in the engine.
  std::unique_ptr<engine::Engine> e = content.engine();
  Recorder* r = [this] {
    auto* rec = e->createObject("R").addComponent<Recorder>();
    rec->quiet = true;
    return rec;
  }();
  std::vector<std::string> steps;
};
}  // namespace

TEST_F(Routines, WaitSecondsCountsGameTimeAndNextFrameOneFrame) {
  auto routine1 = [this]() -> engine::Routine {
    steps.push_back("begin");
    co_await engine::WaitForSeconds{3};
    steps.push_back("3s");
    co_await engine::NextFrame{};
    steps.push_back("frame");
  };
  r->startRoutine(routine1());
  // Starting runs the body at once up to its first wait, so a step is there before any tick.
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  e->runFrames(179);
  EXPECT_EQ(steps.size(), 1u);
  e->tick(kFrame);  // frame 180 = 3 s exactly
  EXPECT_EQ(steps.back(), "3s");
  e->tick(kFrame);
  EXPECT_EQ(steps.back(), "frame");
  EXPECT_EQ(e->routineCount(), 0u);
}

TEST_F(Routines, AParentWaitsForItsChildRoutine) {
  auto child = [this]() -> engine::Routine {
    steps.push_back("child");
    co_await engine::WaitForSeconds{0.5};
    steps.push_back("child done");
  };
  auto routine2 = [&, this]() -> engine::Routine {
    co_await child();
    steps.push_back("parent");
  };
  r->startRoutine(routine2());
  // 30 frames make up the child's 0.5 s; the extra tick leaves the parent one frame to resume
  // after its child ends.
  e->runFrames(30);
  e->tick(kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"child", "child done", "parent"}));
}

TEST_F(Routines, WaitUntilResumesWhenTheConditionHolds) {
  bool open = false;
  auto routine3 = [&, this]() -> engine::Routine {
    co_await engine::WaitUntil{[&] { return open; }};
    steps.push_back("opened");
  };
  r->startRoutine(routine3());
  e->runFrames(10);
  EXPECT_TRUE(steps.empty());
  open = true;
  e->tick(kFrame);
  EXPECT_EQ(steps, (std::vector<std::string>{"opened"}));
}

TEST_F(Routines, StopByNameEndsOnlyThatRoutineAndAStoppedOneMayStopItself) {
  // The name is taken by value so that the coroutine frame holds its own copy after the call
  // returns.
  auto counting = [this](std::string name) -> engine::Routine {
    for (;;) {
      steps.push_back(name);
      co_await engine::NextFrame{};
    }
  };
  r->startRoutine("a", counting("a"));
  r->startRoutine("b", counting("b"));
  r->stopRoutine("a");
  e->tick(kFrame);
  // "a" took its first step when started, before the stop, so the tick adds a step for "b" alone.
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b", "b"}));
  auto routine4 = [this]() -> engine::Routine {
    co_await engine::NextFrame{};
    r->stopAllRoutines();  // stops itself while running: it ends at its next wait
    steps.push_back("after stop");
    co_await engine::NextFrame{};
    steps.push_back("never");
  };
  r->startRoutine("self", routine4());
  e->tick(kFrame);
  // The endless "b" belongs to the same recorder, so stopAllRoutines ended it as well.
  EXPECT_EQ(e->routineCount(), 0u);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "never"), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "after stop"), 1);
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutinesAndAnInactiveOwnerCannotStartOne) {
  auto routine5 = [this]() -> engine::Routine {
    for (;;) {
      co_await engine::NextFrame{};
      steps.push_back("tick");
    }
  };
  r->startRoutine(routine5());
  e->tick(kFrame);
  e->destroy(r->gameObject());
  e->tick(kFrame);
  EXPECT_EQ(e->routineCount(), 0u);
  auto* sleeper = e->createObject("Off").addComponent<Recorder>();
  sleeper->gameObject().setActive(false);
  EXPECT_FALSE(sleeper->startRoutine([]() -> engine::Routine { co_return; }()));
  EXPECT_NE(e->log().lines().back().text.find("inactive"), std::string::npos);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnErrorLine) {
  auto routine6 = []() -> engine::Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("bad step");
  };
  r->startRoutine(routine6());
  e->tick(kFrame);
  EXPECT_EQ(e->routineCount(), 0u);
  EXPECT_NE(e->log().lines().back().text.find("bad step"), std::string::npos);
}
