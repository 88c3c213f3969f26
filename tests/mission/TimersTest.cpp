// Mission timers: the time text, the countdown's first tick, red digits and time-up, standing still
// while paused or slowed; the time bomb's countdown, explosion and defusal; the explosion shake;
// the survival record.
#include "MissionTestScene.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/audio/AudioSource.h"
#include "mission/BombTimer.h"
#include "mission/CameraShake.h"
#include "mission/TimerScript.h"
#include "shooter/ExplosiveObject.h"

using namespace missiontest;
using torvane::BombTimer;
using torvane::TimerScript;

namespace {

// Writes a component's field through reflection, by its registered name. A failed ASSERT returns
// from this helper alone, so the calling test is marked failed but runs on with the field
// unwritten.
template <class T>
void setField(engine::Component& c, const std::string& name, T value) {
  const engine::FieldInfo* field = c.type().findField(name);
  ASSERT_NE(field, nullptr) << name;
  // The address carries no type, so this check guards the cast below. T must match the registered
  // type exactly: 5.0f fits a float field, while a plain 5 would be rejected as an int.
  ASSERT_EQ(field->codec, &engine::codecOf<T>()) << name;
  *static_cast<T*>(field->address(&c)) = value;
}

struct Timers : ::testing::Test {
  void SetUp() override {
    s.load();
    s.startAndRun(3.1);
  }
  TimerScript& timer() { return *s.object("SurvivalManager").getComponent<TimerScript>(); }
  std::string timerText() { return s.textOf("HUD/TimerPanel"); }
  MissionScene s;
};

}  // namespace

TEST(TimeText, WholeSecondsAsHoursMinutesAndSeconds) {
  // A day count appears only from 86400 s up: 90061 is 86400 + 3600 + 60 + 1, hence "1." before
  // 01:01:01. A negative time is formatted by its size with one minus in front.
  const std::pair<int, const char*> cases[] = {{0, "00:00:00"},        {10, "00:00:10"},  {75, "00:01:15"},
                                               {3599, "00:59:59"},     {3600, "01:00:00"}, {86399, "23:59:59"},
                                               {90061, "1.01:01:01"},  {-5, "-00:00:05"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(TimerScript::TimeText(seconds), text) << seconds;
}

TEST_F(Timers, ALateStartTicksOnTheNextFrameTurnsRedAndReportsTimeUpOnce) {
  s.seconds(27);  // about 30 s into the game
  timer().RunTimer(10);
  EXPECT_TRUE(s.shown("HUD/TimerPanel"));
  EXPECT_EQ(timerText(), "00:00:10");
  // The first tick is due at once, not a second after RunTimer, so a single frame takes 10 to 9,
  // the first value drawn in red.
  s.frames(1);
  EXPECT_EQ(timerText(), "<color=red>00:00:09</color>");
  // Each later tick comes on the first frame past a second after the frame of the one before.
  s.seconds(8.3);
  // A tick can come a frame late, so at 60 frames a second the eighth falls 8.0 to 8.13 s after
  // the first, and 9 - 8 leaves 1. The ninth comes at 9.0 to 9.15 s, inside the next second run
  // below.
  EXPECT_EQ(timerText(), "<color=red>00:00:01</color>");
  EXPECT_FALSE(s.mission().levelfail);
  s.seconds(1);
  EXPECT_EQ(timer().secondsLeft(), 0);
  EXPECT_FALSE(timer().isRunning());
  EXPECT_FALSE(s.shown("HUD/TimerPanel"));
  EXPECT_TRUE(s.mission().levelfail);
  s.seconds(3);
  EXPECT_EQ(timer().secondsLeft(), 0);
}

TEST_F(Timers, DigitsAboveNineAreWhite) {
  timer().RunTimer(12);
  s.frames(1);
  EXPECT_EQ(timerText(), "00:00:11");
  s.seconds(1);
  EXPECT_EQ(timerText(), "00:00:10");
  s.seconds(1);
  EXPECT_EQ(timerText(), "<color=red>00:00:09</color>");
}

TEST_F(Timers, AStoppedOrSlowedGameNeitherTicksNorRedraws) {
  timer().RunTimer(30);
  s.frames(1);
  for (double scale : {0.0, 0.4}) {
    // A marker text shows more than the count can: even a redraw of the same number would
    // overwrite it.
    s.object("HUD/TimerPanel/TimerText").getComponent<engine::Text>()->setText("untouched");
    s.engine().setTimeScale(scale);
    s.seconds(3);
    EXPECT_EQ(timerText(), "untouched") << scale;
    EXPECT_EQ(timer().secondsLeft(), 29) << scale;
  }
  s.engine().setTimeScale(1);
  // One frame gives one tick, 29 to 28. The seconds spent standing still are not caught up.
  s.frames(1);
  EXPECT_EQ(timer().secondsLeft(), 28);  // the stand-still is over the tick's due time
}

TEST_F(Timers, StoppingFromOutsideIsATimeUpWhichAWonLevelIgnores) {
  timer().RunTimer(30);
  timer().StopTimer();
  EXPECT_TRUE(s.mission().levelfail);

  // The fixture's mission has already failed above, so the won case needs a scene of its own, with
  // its own timer.
  MissionScene won;
  won.load();
  won.startAndRun(3.1);
  won.mission().ObjectiveAcheived("");  // no objectives: won
  auto& t = *won.object("SurvivalManager").getComponent<TimerScript>();
  t.RunTimer(30);
  t.StopTimer();
  EXPECT_FALSE(won.mission().levelfail);
}

TEST_F(Timers, ATimerStartedWithNothingLeftStopsAtItsFirstTick) {
  // Zero is accepted as a start value and the stop comes from the tick, so frames must run before
  // the checks. A countdown that took one off and then looked for exactly zero would pass to -1
  // and never end.
  timer().RunTimer(0);
  s.frames(2);
  EXPECT_FALSE(timer().isRunning());
  EXPECT_TRUE(s.mission().levelfail);
}

TEST_F(Timers, TheSurvivalRecordIsComparedWithTheSavedOne) {
  auto& data = *torvane::SingltonClass::Instance()->data;
  // The record is set in the shared data and then saved, so the copy in memory and the stored one
  // agree before the comparison.
  data.survivalRecordTime = 30;
  torvane::SaveLoadManager::SaveData(data);
  timer().RunTimer(42);
  timer().SaveNewRecord();
  EXPECT_EQ(torvane::SaveLoadManager::LoadData()->survivalRecordTime, 42);
  EXPECT_EQ(timer().GetRecordTime(), "00:00:42");
  // Back to 30, because the run above stored 42. No frame runs after RunTimer, so the value
  // compared is still the 20 it was given, which must not replace 30.
  data.survivalRecordTime = 30;
  torvane::SaveLoadManager::SaveData(data);
  timer().RunTimer(20);
  timer().SaveNewRecord();
  EXPECT_EQ(torvane::SaveLoadManager::LoadData()->survivalRecordTime, 30);
}

namespace {

// A bomb that turns up while the mission runs (the briefing closed).
struct Bomb : ::testing::Test {
  void SetUp() override {
    s.load();
    s.startAndRun(3.1);
    s.mission().HideStartInstructionPanel();
    // The tests read these by index: an explosion turns entry 0 into "Done", a defusal entry 1.
    s.mission().level[0].objectives = {"TimeBomb", "BombDiffuse", "Open"};
    bomb = &s.engine().createObject("Bomb");
    // Kept inactive while it is put together, so that its components start with their clip,
    // duration and references already set.
    bomb->setActive(false);
    bomb->transform().setPosition({120, 0, 120});  // far from the player
    // The ticking source is added before the warning one. The explosion test relies on that order
    // when it compares the enabled flags.
    auto* ticking = bomb->addComponent<engine::AudioSource>();
    ticking->clip = s.engine().assets().load<engine::AudioClip>("audio/world/beep.wav");
    ticking->loop = true;
    warning = bomb->addComponent<engine::AudioSource>();
    warning->playOnAwake = false;
    bomb->addComponent<shooter::ExplosiveObject>();
    timer = bomb->addComponent<BombTimer>();
    setField(*timer, "timeDuration", 5.0f);
    setField(*timer, "showUI", true);
    light = &s.engine().createObject("BombLight");
    fire = &s.engine().createObject("BombFire");
    fire->setActive(false);
    timer->light.reset(light);
    timer->enableFire.reset(fire);
    shake().shakeDuration = 1;
    bomb->setActive(true);
  }
  torvane::CameraShake& shake() { return *s.object("Player").getComponent<torvane::CameraShake>(); }
  std::vector<std::string>& objectives() { return s.mission().level[0].objectives; }
  MissionScene s;
  // These are plain pointers into the scene. After the blast only fire may still be followed; the
  // bomb, its components and the light are gone, so tests look those up by path or hold a Ref.
  engine::GameObject* bomb = nullptr;
  engine::GameObject* light = nullptr;
  engine::GameObject* fire = nullptr;
  engine::AudioSource* warning = nullptr;
  BombTimer* timer = nullptr;
};

}  // namespace

TEST_F(Bomb, CountsDownASecondApartAndExplodesFiveSecondsAfterItsFirstFrame) {
  std::vector<std::string> shown;
  // Five seconds of frames and two to spare; the loop normally ends earlier, when the counter
  // hides.
  for (int frame = 0; frame < 5 * 60 + 2; ++frame) {
    s.frames(1);
    if (!s.shown("HUD/Counter")) break;
    const std::string text = s.textOf("HUD/Counter");
    // Only changes of the text are kept, so a "Time Left : 0" shown for even one frame would fail
    // the comparison.
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Time Left : 5", "Time Left : 4", "Time Left : 3", "Time Left : 2",
                                             "Time Left : 1"}));
  EXPECT_EQ(objectives()[0], "Done");
  EXPECT_FALSE(s.shown("HUD/Counter"));
  EXPECT_TRUE(fire->activeSelf());
  EXPECT_EQ(s.engine().application().vibrationCount(), 1);
  EXPECT_TRUE(shake().enabled());
  EXPECT_EQ(s.engine().findByPath("BombLight"), nullptr);
  EXPECT_EQ(s.engine().findByPath("Bomb"), nullptr);  // the explosive went with its blast
}

// One in place while the briefing waits is lit when the player closes it, not before.
TEST_F(Bomb, OneInPlaceBeforeStartIsLitAtStart) {
  MissionScene fresh;
  fresh.load();
  engine::GameObject& early = fresh.engine().createObject("EarlyBomb");
  early.transform().setPosition({120, 0, 120});  // far from the player
  early.addComponent<shooter::ExplosiveObject>();
  // A Ref turns false once the bomb is destroyed, so the test can ask whether it still exists.
  const engine::Ref<BombTimer> fuse(early.addComponent<BombTimer>());
  setField(*fuse, "timeDuration", 5.0f);
  // Twice the fuse's length: a countdown begun at the bomb's first frame would have ended by now.
  fresh.startAndRun(10);
  ASSERT_TRUE(fuse) << "the bomb went off while the briefing waited";
  EXPECT_FALSE(fuse->lit);
  EXPECT_FALSE(fuse->isInvoking("Execute"));
  fresh.mission().HideStartInstructionPanel();
  fresh.seconds(4.9);
  ASSERT_TRUE(fuse);
  EXPECT_TRUE(fuse->lit);
  EXPECT_NE(fresh.engine().findByPath("EarlyBomb"), nullptr);
  fresh.seconds(0.2);
  EXPECT_EQ(fresh.engine().findByPath("EarlyBomb"), nullptr);  // 5 s after START, not after its first frame
}

TEST_F(Bomb, DefusedItStaysSilentAndNeverGoesOff) {
  s.seconds(3);
  timer->StopTimer();
  EXPECT_EQ(objectives()[1], "Done");
  EXPECT_FALSE(s.shown("HUD/Counter"));
  for (auto* source : bomb->getComponents<engine::AudioSource>()) EXPECT_FALSE(source->enabled());
  EXPECT_FALSE(timer->enabled());
  s.frames(1);
  EXPECT_EQ(s.engine().findByPath("BombLight"), nullptr);
  // Seven seconds in all since the bomb became active, well past its five, so an explosion still
  // pending would have shown.
  s.seconds(4);
  EXPECT_EQ(objectives()[0], "TimeBomb");
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_EQ(s.engine().findByPath("Bomb"), bomb);
  EXPECT_FALSE(shake().enabled());
}

TEST_F(Bomb, TheExplosionSilencesOnlyTheTicking) {
  // The blast destroys the bomb's object at the end of its frame: its sources are read just before.
  const engine::Ref<engine::GameObject> alive(bomb);
  std::vector<bool> enabledAtTheBlast;
  s.engine().addPresenter([&] {
    // Only the first frame with the destruction pending is recorded. The Ref is tested first
    // because the presenter keeps running after the object is gone.
    if (alive && alive->isDestroyPending() && enabledAtTheBlast.empty())
      for (auto* source : alive->getComponents<engine::AudioSource>()) enabledAtTheBlast.push_back(source->enabled());
  });
  s.seconds(5.1);
  ASSERT_EQ(s.engine().findByPath("Bomb"), nullptr);
  EXPECT_EQ(enabledAtTheBlast, (std::vector<bool>{false, true}));
}

TEST_F(Bomb, TheShakeMovesThePlayerBodyForItsDurationThenPutsItBack) {
  engine::Transform& body = s.object("Player").transform();
  // The second round would be cut short if the first had used up shakeDuration, and would start
  // off centre if the body had not been put back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const engine::Vec3 rest = body.localPosition();
    shake().setEnabled(true);
    float furthest = 0;
    int framesShaking = 0;
    // The cap ends the loop if the shake never switches itself off; the frame count below then
    // fails.
    while (shake().enabled() && framesShaking < 200) {
      s.frames(1);
      furthest = std::max(furthest, glm::length(body.localPosition() - rest));
      EXPECT_LE(glm::length(body.localPosition() - rest), 0.7f + 1e-4f);
      ++framesShaking;
    }
    EXPECT_GT(furthest, 0.2f);
    EXPECT_NEAR(framesShaking, 61, 1);  // one second of frames, then the frame that puts it back
    // Compared exactly, since even a small remainder would add up from one shake to the next.
    EXPECT_EQ(body.localPosition(), rest);
    EXPECT_FLOAT_EQ(shake().shakeDuration, 1);
  }
}
