// The rules of the frame that the game's components rely on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempContent.h"
#include "TestComponents.h"

using namespace enginetest;
using engine::Engine;
using engine::GameObject;
using ::testing::ElementsAre;

namespace {

// One frame at 60 a second. It is shorter than the 0.02 s fixed step, so not each frame has a
// fixed step in it.
constexpr double kFrame = 1.0 / 60.0;

class EngineContract : public ::testing::Test {
 protected:
  // The journal is shared by the tests and outlives their engines, so entries of an earlier test
  // have to go first.
  void SetUp() override { journal().clear(); }
  TempContent content;
};

// Returns the entries and leaves the journal empty, so each expectation covers just what happened
// since the last drain.
std::vector<std::string> drain() { return std::exchange(journal(), {}); }

}  // namespace

TEST_F(EngineContract, SceneLoadCreatesThenEnablesInFileOrderAndStartsOnTheFirstFrame) {
  content.scene("Order", R"([
    {"id": 1, "name": "A", "components": [{"type": "Quiet"}]},
    {"id": 2, "name": "B", "parent": 1, "components": [{"type": "Quiet"}, {"type": "Quiet", "enabled": false}]},
    {"id": 3, "name": "C", "active": false, "components": [{"type": "Quiet"}]}
  ])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("Order"));
  // The disabled second component on B is created but not enabled; the inactive C gets nothing.
  EXPECT_THAT(drain(), ElementsAre("A:awake", "A:enable", "B:awake", "B:enable", "B:awake"));
  e->tick(kFrame);
  EXPECT_THAT(drain(), ElementsAre("A:start", "B:start"));
  // An object inactive at load gets its awake now, at the moment it is first switched on, together
  // with its enable. Its start still waits for the next frame.
  e->findByPath("C")->setActive(true);
  EXPECT_THAT(drain(), ElementsAre("C:awake", "C:enable"));
  e->tick(kFrame);
  EXPECT_THAT(drain(), ElementsAre("C:start"));
}

TEST_F(EngineContract, FirstFrameAndPerFrameCallbacksFollowTheFrameOrder) {
  auto e = content.engine();
  auto& o = e->createObject("R");
  o.addComponent<Recorder>();
  EXPECT_THAT(drain(), ElementsAre("R:awake", "R:enable"));
  e->tick(0.02);  // exactly one fixed step
  // The first frame journals no fixed call, although its 0.02 s is a whole step. From the second
  // frame on, the fixed call comes ahead of update and late.
  EXPECT_THAT(drain(), ElementsAre("R:start", "R:update", "R:late"));
  e->tick(0.02);
  EXPECT_THAT(drain(), ElementsAre("R:fixed", "R:update", "R:late"));
}

TEST_F(EngineContract, StartWaitsWhileTheComponentIsDisabled) {
  auto e = content.engine();
  auto* q = e->createObject("Q").addComponent<Quiet>();
  // Disabled before its first frame. The drain throws away what creation and this switch have
  // journaled.
  q->setEnabled(false);
  drain();
  e->runFrames(3);
  EXPECT_TRUE(drain().empty());
  q->setEnabled(true);
  e->tick(kFrame);
  // The enable is journaled by setEnabled itself; the start follows in the tick after it.
  EXPECT_THAT(drain(), ElementsAre("Q:enable", "Q:start"));
}

TEST_F(EngineContract, TemplateCopyGetsCreationAndEnableAtOnce) {
  content.templ("Crate", R"([
    {"id": "root", "name": "Crate", "components": [{"type": "Quiet"}]},
    {"id": "lid", "name": "Lid", "parent": "root", "components": [{"type": "Quiet"}]}
  ])");
  auto e = content.engine();
  auto tmpl = e->findTemplate("crate");  // letter case ignored
  ASSERT_TRUE(tmpl);
  GameObject* copy = e->instantiate(*tmpl, {1, 2, 3}, engine::quatFromEuler({0, 90, 0}));
  ASSERT_TRUE(copy);
  // Each object is woken and enabled before the next, parent before child, and this happens inside
  // instantiate: no tick has run yet.
  EXPECT_THAT(drain(), ElementsAre("Crate:awake", "Crate:enable", "Lid:awake", "Lid:enable"));
  EXPECT_NEAR(copy->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);
  e->tick(kFrame);
  EXPECT_THAT(drain(), ElementsAre("Crate:start", "Lid:start"));
}

TEST_F(EngineContract, SwitchingOffEndsRoutinesButNotDelayedCalls) {
  auto e = content.engine();
  auto& o = e->createObject("R");
  auto* r = o.addComponent<Recorder>();
  r->quiet = true;
  int steps = 0;
  // A coroutine lambda's captures live in the lambda object, not in the coroutine. The lambda is
  // therefore kept in a local that lasts as long as the routine is resumed; calling a temporary
  // would leave steps dangling after the first wait.
  auto loop = [&]() -> engine::Routine {
    for (;;) {
      ++steps;
      co_await engine::WaitForSeconds{0.25};
    }
  };
  r->startRoutine("loop", loop());
  EXPECT_EQ(steps, 1);  // ran synchronously up to its first wait
  r->invoke("Tick", 1.0);
  e->runFrames(30);  // 0.5 s
  // One step at the start, then one at 0.25 s and one at 0.5 s.
  EXPECT_EQ(steps, 3);
  o.setActive(false);
  // The routine is gone as soon as the object is switched off, without waiting for a tick.
  EXPECT_EQ(e->routineCount(), 0u);
  EXPECT_TRUE(r->isInvoking("Tick"));
  // Brings the clock from 0.5 s to 1.5 s, past the Tick due at 1.0 s.
  e->runFrames(60);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(r->counter, 1);  // the delayed call ran on the switched-off object
  o.setActive(true);
  e->runFrames(60);
  EXPECT_EQ(steps, 3);  // routines do not come back with the object
}

TEST_F(EngineContract, DisablingAComponentKeepsItsRoutinesRunning) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  int steps = 0;
  auto routine1 = [&]() -> engine::Routine {
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  };
  r->startRoutine(routine1());
  r->setEnabled(false);
  e->runFrames(3);
  // One step when the routine started, plus one for each of the three frames after the component
  // was disabled.
  EXPECT_EQ(steps, 4);
}

TEST_F(EngineContract, TimeScaleZeroHoldsTheClockCallsWaitsAndFixedSteps) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  r->quiet = true;
  int steps = 0;
  // Two kinds of wait in a row: the first depends on the game clock, the second on the next frame.
  auto routine2 = [&]() -> engine::Routine {
    co_await engine::WaitForSeconds{0.5};
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
  };
  r->startRoutine(routine2());
  r->invoke("Tick", 0.5);
  // Halfway to 0.5 s, where both the wait and the Tick are due, so a clock that leaked during the
  // pause would set them off.
  e->runFrames(15);  // 0.25 s
  e->setTimeScale(0);
  const double clock = e->time();
  // Fixed steps from the first quarter second are dropped, so the check below sees those of the
  // pause alone.
  journal().clear();
  e->runFrames(600);
  EXPECT_DOUBLE_EQ(e->time(), clock);
  EXPECT_DOUBLE_EQ(e->deltaTime(), 0);
  EXPECT_EQ(r->counter, 0);
  EXPECT_EQ(steps, 0);
  EXPECT_TRUE(std::none_of(journal().begin(), journal().end(), [](auto& s) { return s == "R:fixed"; }));
  // The unscaled clock kept running: 15 frames before the pause and 600 during it.
  EXPECT_NEAR(e->unscaledTime(), 615 * kFrame, 1e-9);
  e->setTimeScale(1);
  // The 0.25 s still missing. The wait and the call resume from where they were held and both fall
  // due in the last of these frames.
  e->runFrames(15);
  EXPECT_EQ(r->counter, 1);
  EXPECT_EQ(steps, 1);
  e->tick(kFrame);
  // NextFrame was reached in the frame before, so it takes one more tick to get past it.
  EXPECT_EQ(steps, 2);
}

TEST_F(EngineContract, SlowMotionScalesTheClockAndTheFixedSteps) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  e->setTimeScale(0.4);
  journal().clear();
  e->runFrames(60);
  // 60 frames of 1/60 s at a scale of 0.4 make 0.4 s of game time. Slow motion gives fewer fixed
  // steps per real second, not shorter ones.
  EXPECT_NEAR(e->time(), 0.4, 1e-9);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "R:fixed"), 20);  // 0.4 s / 0.02 s
  (void)r;
}

TEST_F(EngineContract, DelayedCallsRunInDueOrderAndCanBeCancelledByName) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  auto* q = e->createObject("Q").addComponent<Quiet>();
  // A quiet Recorder leaves its fixed, update and late calls out of the journal but still records
  // its start and its Tick, as the expectations below show.
  r->quiet = true;
  drain();
  r->invoke("Tick", 1.0);
  q->invoke("Ping", 1.0);  // same due time: scheduling order
  q->invoke("Ping", 0.5);
  r->invoke("Counter", 2.0);
  EXPECT_TRUE(r->isInvoking("Tick"));
  // Without a name the question covers the component's pending calls as a whole.
  EXPECT_TRUE(r->isInvoking());
  r->cancelInvoke("Counter");
  EXPECT_FALSE(r->isInvoking("Counter"));
  e->runFrames(59);
  // 59 frames stop just short of 1 s, so the Ping due at 0.5 s has run although it was scheduled
  // last, and the two due at 1 s have not.
  EXPECT_THAT(drain(), ElementsAre("R:start", "Q:start", "Q:Ping"));
  e->tick(kFrame);  // exactly 1 s
  EXPECT_THAT(drain(), ElementsAre("R:Tick", "Q:Ping"));
  // Tick has run and Counter was cancelled, so nothing is pending; Q's calls do not count for R.
  EXPECT_FALSE(r->isInvoking());
}

TEST_F(EngineContract, RepeatingDelayedCallsAndUnknownOperations) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  r->invokeRepeating("Tick", 0.5, 0.25);
  e->runFrames(60);  // calls at 0.5, 0.75, 1.0
  EXPECT_EQ(r->counter, 3);
  r->cancelInvoke("Tick");
  e->runFrames(60);
  EXPECT_EQ(r->counter, 3);
  r->invoke("NoSuchOperation", 0);
  // The error is in the log without a tick in between: an unknown name is refused when the call is
  // made, not when it would fall due.
  EXPECT_TRUE(e->log().contains("Trying to Invoke method: Recorder.NoSuchOperation couldn't be called.", engine::LogLevel::Error));
}

// Named by its member, a delayed call is checked when compiled; a registered operation keeps its name
// for the queries and cancels by name, and a member that is none runs all the same.
TEST_F(EngineContract, DelayedCallsByMemberAreTheSameCallsAsByName) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  r->quiet = true;
  r->invoke(&Recorder::Tick, 0.5);
  EXPECT_TRUE(r->isInvoking("Tick"));
  EXPECT_TRUE(r->isInvoking(&Recorder::Tick));
  r->invoke("Tick", 0.5);
  r->cancelInvoke(&Recorder::Tick);  // both, as by name
  EXPECT_FALSE(r->isInvoking());
  r->invokeRepeating(&Recorder::Tick, 0.5, 0.5);
  r->invoke(&Recorder::Nudge, 0.25);
  EXPECT_TRUE(r->isInvoking(&Recorder::Nudge));
  // Nudge is not a registered operation, so it has no name to be found by; the member pointer
  // still finds the pending call.
  EXPECT_FALSE(r->isInvoking("Nudge"));
  e->runFrames(60);  // Nudge at 0.25, Tick at 0.5 and 1.0
  // Two Ticks add 1 each and the single Nudge accounts for the other 10, so the sum shows that
  // both kinds of call ran and how often.
  EXPECT_EQ(r->counter, 12);
  r->cancelInvoke("Tick");
  e->runFrames(60);
  EXPECT_EQ(r->counter, 12);
}

TEST_F(EngineContract, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto e = content.engine();
  auto& parent = e->createObject("P");
  auto* victim = parent.addComponent<Recorder>();
  victim->quiet = true;
  auto& child = e->createObject("Kid", &parent.transform());
  child.addComponent<Quiet>();
  engine::Ref<GameObject> ref(&parent);
  // Due long after the object is gone. It is there to show that the destroy takes pending calls
  // with it.
  victim->invoke("Tick", 5);
  drain();
  e->destroy(parent);
  // Until the frame ends the object is fully there: the reference holds, its child is found by
  // path, and no callback has run.
  EXPECT_TRUE(ref);
  EXPECT_EQ(e->findByPath("P/Kid"), &child);
  EXPECT_TRUE(drain().empty());
  e->tick(kFrame);
  // First-frame callbacks still run in the frame of the destroy; the destroy comes at its end.
  EXPECT_THAT(drain(), ElementsAre("P:start", "Kid:start", "P:disable", "Kid:disable", "P:destroy", "Kid:destroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(e->findByPath("P"), nullptr);
  EXPECT_EQ(e->pendingCallCount(), 0u);
}

TEST_F(EngineContract, DestroyAfterADelayAndDestroyingOneComponent) {
  auto e = content.engine();
  auto& o = e->createObject("O");
  auto* q = o.addComponent<Quiet>();
  o.addComponent<Recorder>()->quiet = true;
  drain();
  e->destroy(*q);
  e->tick(kFrame);
  // The two starts belong to the two components on O. The disable and destroy are the Quiet's
  // alone, as the object and its Recorder stay.
  EXPECT_THAT(drain(), ElementsAre("O:start", "O:start", "O:disable", "O:destroy"));
  EXPECT_EQ(o.getComponent<Quiet>(), nullptr);
  EXPECT_NE(o.getComponent<Recorder>(), nullptr);
  engine::Ref<GameObject> ref(&o);
  // The delay counts from now, not from the start of the game, so the 60th frame after this one is
  // the one that removes O.
  e->destroy(o, 1.0);
  e->runFrames(59);
  EXPECT_TRUE(ref);
  e->tick(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(EngineContract, SceneLoadDestroysNonSurvivorsWithTheirPendingCalls) {
  content.scene("One", R"([{"id": 1, "name": "Old", "components": [{"type": "Recorder", "fields": {"quiet": true}}]},
                           {"id": 2, "name": "Keeper", "components": [{"type": "Recorder", "fields": {"quiet": true}}]}])");
  content.scene("Two", R"([{"id": 1, "name": "New", "components": [{"type": "Quiet"}]}])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("One"));
  auto* old = e->findByPath("Old")->getComponent<Recorder>();
  auto* keeper = e->findByPath("Keeper")->getComponent<Recorder>();
  // Marks Keeper as a survivor of the scene change. Old has the same component and the same
  // pending call, so the mark is what sets them apart.
  keeper->gameObject().dontDestroyOnLoad();
  old->invoke("Tick", 0.5);
  keeper->invoke("Tick", 0.5);
  // Gets the first-frame callbacks out of the way, so that the journal after the load shows just
  // the change of scene.
  e->tick(kFrame);
  drain();
  e->loadScene("two");
  EXPECT_NE(e->findByPath("Old"), nullptr);  // not before the end of the frame
  e->tick(kFrame);
  // The old scene is taken down before the new one is built, within one tick. New has no start
  // yet, which comes in the frame after, and Keeper is not touched at all.
  EXPECT_THAT(drain(), ElementsAre("Old:disable", "Old:destroy", "New:awake", "New:enable"));
  EXPECT_EQ(e->findByPath("Old"), nullptr);
  EXPECT_EQ(e->activeSceneName(), "Two");
  e->runFrames(60);
  // The survivor's call still ran at its time and ran once.
  EXPECT_EQ(keeper->counter, 1);
}

TEST_F(EngineContract, UnknownSceneNameLogsAnErrorAndChangesNothing) {
  content.scene("GameplayScene", R"([{"id": 1, "name": "Hub"}])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("gameplayscene"));
  // The lookup ignores letter case here as well, so the failure below comes from a name that
  // really is not there.
  EXPECT_TRUE(e->scenePath("GamePlayScene").has_value());
  e->loadScene("LevelSelection");
  e->tick(kFrame);
  // The failed load must not have taken down the running scene first.
  EXPECT_NE(e->findByPath("Hub"), nullptr);
  EXPECT_EQ(e->activeSceneName(), "GameplayScene");
  ASSERT_FALSE(e->log().lines().empty());
  EXPECT_EQ(e->log().lines().back().level, engine::LogLevel::Error);
  EXPECT_NE(e->log().lines().back().text.find("LevelSelection"), std::string::npos);
}

TEST_F(EngineContract, ANullReferenceInACallbackIsLoggedAndTheFrameGoesOn) {
  auto e = content.engine();
  auto* r = e->createObject("R").addComponent<Recorder>();
  auto* other = e->createObject("S").addComponent<Recorder>();
  other->quiet = true;
  r->quiet = true;
  // Ends the first frame, so that what follows is tested on components already started.
  e->tick(kFrame);
  // Using an unset reference throws; the engine logs it and carries on.
  e->safeCall(*r, [&] { r->target->setActive(false); });
  EXPECT_EQ(e->log().lines().back().level, engine::LogLevel::Error);
  e->tick(kFrame);
  EXPECT_TRUE(other->isActiveAndEnabled());
}

// A destroyed component is gone for good: whatever still refers to it (a reference field, an event
// list, a delayed call made before) reads it as gone; the engine logs the use as an error and
// nothing crashes.
TEST_F(EngineContract, ADestroyedComponentReadsAsGoneToEveryUse) {
  content.scene("Pair", R"([
    {"id": "a", "name": "A", "components": [{"type": "Recorder", "fields": {"quiet": true}}]},
    {"id": "b", "name": "B", "components": [{"type": "Recorder", "fields": {"quiet": true, "partner": "a",
      "onSignal": [{"target": "a", "component": "Recorder", "operation": "Tick"}]}}]}])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("Pair"));
  auto* a = e->findByPath("A")->getComponent<Recorder>();
  auto* b = e->findByPath("B")->getComponent<Recorder>();
  a->invoke("Tick", 0.5);
  e->destroy(a->gameObject());
  e->tick(kFrame);
  // The reference has turned false by itself. Nothing cleared the field on B.
  ASSERT_FALSE(b->partner);
  // Remembers where the log stands, so the list below holds just the errors of the uses that
  // follow.
  const auto errorsBefore = e->log().lines().size();

  b->invoke("PokePartner", 0);    // an operation on it, from a delayed call
  b->invoke("RemindPartner", 0);  // a delayed call of it
  e->tick(kFrame);
  // Called directly, outside a tick and outside safeCall: the event list itself logs the missing
  // target and does not throw.
  b->Signal();                    // an event list that names it
  // Runs well past the 0.5 s at which A's Tick was due. That call went with its component, so it
  // leaves no error behind.
  e->runFrames(60);               // its own delayed call, made before it went

  std::vector<std::string> errors;
  for (std::size_t i = errorsBefore; i < e->log().lines().size(); ++i)
    if (e->log().lines()[i].level == engine::LogLevel::Error) errors.push_back(e->log().lines()[i].text);
  const std::string gone = "Recorder on 'B': a reference that is not set or whose object was destroyed was used";
  // Three uses give three errors in the order they were made: two through the reference, which
  // name B as the user, and one from the event list, which names the call.
  EXPECT_THAT(errors, ElementsAre(gone, gone, "event call Recorder.Tick: its target is gone"));
  // The Tick meant for A must not land on the Recorder that made the call.
  EXPECT_EQ(b->counter, 0);
  EXPECT_EQ(e->pendingCallCount(), 0u);
}
