// The two scripted acts: their legs, pauses and actions on the game clock, the bomb that blows
// the door, the lock that opens it, the actor returned to where it stood and the act switching
// itself off.
#include <functional>
#include <optional>

#include "StoryScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/world/BoxCollider.h"
#include "shooter/ExplosiveObject.h"
#include "story/CutsceneAct1.h"
#include "story/CutsceneAct2.h"

using namespace storytest;
using engine::Vec3;

namespace {

// Each test creates its act inactive, fills in the fields and activates it last, so the act starts
// with its waypoints and props in place. The setup runs just past the 3 s get-ready pause of a
// level without shots, leaving the play view for the act to take over.
struct Acts : ::testing::Test {
  void SetUp() override {
    s.loadThroughMenus(2);
    s.startAndRun(3.1);
  }
  engine::Engine& e() { return s.engine(); }
  engine::GameObject& place(const std::string& name, Vec3 at, bool active = true) {
    engine::GameObject& o = e().createObject(name);
    o.transform().setPosition(at);
    o.setActive(active);
    return o;
  }
  // The objects all share one name, so the act has to be given these references; a lookup by name
  // could not tell them apart.
  std::vector<engine::Ref<engine::Transform>> waypoints(std::initializer_list<Vec3> at) {
    std::vector<engine::Ref<engine::Transform>> out;
    for (Vec3 p : at) out.emplace_back(&place("Waypoint", p).transform());
    return out;
  }
  engine::GameObject& explosive(const std::string& name, Vec3 at, bool active, float radius) {
    // Created inactive whatever the caller asks for, so that radius and damage are set before the
    // explosive can go live; the requested state is applied at the end.
    engine::GameObject& o = place(name, at, false);
    o.addComponent<engine::BoxCollider>();
    auto* bang = o.addComponent<shooter::ExplosiveObject>();
    bang->blast.radius = radius;
    bang->blast.damage = 300;
    o.setActive(active);
    return o;
  }
  // Runs frame by frame until `done` holds (at most `limit` seconds); the game time it took.
  std::optional<double> until(const std::function<bool()>& done, double limit = 10) {
    // Measures game time, not frames counted. The condition is tested after each frame, so one
    // that already holds still costs a frame, and a limit of 10 allows 600 frames before nullopt
    // comes back.
    const double from = e().time();
    for (int f = 0; f < limit * 60; ++f) {
      s.frames(1);
      if (done()) return e().time() - from;
    }
    return std::nullopt;
  }
  MissionScene s{storyScene()};
};

// Acts advance on whole frames, so measured times are compared with a tolerance of one or two of
// these.
constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST_F(Acts, TheFirstActPlantsTheChargeRunsBackAndBlowsTheDoorWithThePlayerModel) {
  engine::GameObject& model = s.object("Player/CutsceneModel");
  const Vec3 modelHome = model.transform().position();
  // The charge lies 1.5 m from the door, well inside its radius of 5, so its blast reaches the
  // door.
  engine::GameObject& bomb = explosive("Charge", {0, 0, 16.5f}, false, 5);
  explosive("Door", {0, 0, 18}, true, 0.5f);
  engine::GameObject& act = place("Act1", {0, 0, 0}, false);
  auto* a = act.addComponent<torvane::CutsceneAct1>();
  a->waypoint = waypoints({{0, 0, 10}, {0, 0, 16}, {0, 0, 7}});
  // The field gets the scene object itself, not a copy, which is why the test can watch this very
  // object being switched on.
  a->timeBombPrefab = &bomb;
  act.setActive(true);
  engine::Animator& legs = *model.getComponent<engine::Animator>();
  auto movement = [&] { return legs.GetFloat("movementX"); };

  s.frames(1);
  EXPECT_EQ(a->actor.get(), &model) << "no actor set: the player cutscene model plays";
  EXPECT_TRUE(model.activeSelf());
  EXPECT_EQ(movement(), 1);
  // The model is put on the first waypoint and takes its first step in the same frame: 10 + 2/60
  // is about 10.033.
  EXPECT_NEAR(model.transform().position().z, 10 + 2 * kFrame, 1e-4) << "2 m/s towards the bomb spot";
  EXPECT_GT(model.transform().forward().z, 0.999f);

  // 5.5 m at 2 m/s, then the action pose half a second later and the run a second after that.
  const auto arrived = until([&] { return !a->phase1; });
  ASSERT_TRUE(arrived);
  // The walk ends half a metre short of the second waypoint: 16 - 0.5 - 10 = 5.5 m, or 2.75 s.
  EXPECT_NEAR(*arrived, 5.5 / 2, 2 * kFrame);
  EXPECT_EQ(movement(), 0);
  EXPECT_NEAR(*until([&] { return movement() == 5; }), 0.5, kFrame);
  EXPECT_FALSE(bomb.activeSelf());
  EXPECT_NEAR(*until([&] { return a->phase2; }), 1.0, kFrame);
  EXPECT_TRUE(bomb.activeSelf());
  // The charge appears in the frame that opens the second phase; the running animation is expected
  // one frame later.
  s.frames(1);
  EXPECT_EQ(movement(), 2);

  // The run back: 6 m/s to within a metre of the third waypoint, then the blast.
  const auto blast = until([&] { return !a->phase2; });
  ASSERT_TRUE(blast);
  // The run starts where the walk stopped, at 15.5, and ends at 8: 7.5 m at 6 m/s makes 1.25 s.
  EXPECT_NEAR(*blast, (16 - 0.5 - 7 - 1) / 6.0, 2 * kFrame);
  EXPECT_FALSE(model.activeSelf());
  EXPECT_EQ(model.transform().position(), modelHome);
  // Half a second for the blast to pass from the charge to the door and for both to be removed.
  s.frames(30);
  EXPECT_EQ(e().findByPath("Charge"), nullptr);
  EXPECT_EQ(e().findByPath("Door"), nullptr) << "the charge's blast sets the door off";
  EXPECT_TRUE(act.activeSelf());
  // The 30 frames already run are added back, since the act switches itself off 3 s after the
  // blast: 0.5 + 2.5.
  EXPECT_NEAR(*until([&] { return !act.activeSelf(); }) + 30 * kFrame, 3, kFrame);
  EXPECT_EQ(s.errors(), "");
}

TEST_F(Acts, AnActorStartingAtTheBombSpotGoesStraightToTheAction) {
  engine::GameObject& actor = place("Sapper", {5, 0, 5});
  actor.addComponent<engine::Animator>()->setController(engine::AnimatorController::load(e(), "animators/story/Person.json"));
  engine::GameObject& act = place("Act1", {0, 0, 0}, false);
  auto* a = act.addComponent<torvane::CutsceneAct1>();
  a->actor = &actor;
  // The first two waypoints are 0.3 m apart, less than the half metre at which the walk counts as
  // arrived.
  a->waypoint = waypoints({{0, 0, 10}, {0, 0, 10.3f}, {0, 0, 4}});
  a->timeBombPrefab = &explosive("Charge", {0, 0, 11}, false, 2);
  act.setActive(true);
  s.frames(1);
  EXPECT_FALSE(a->phase1);
  // Exactly the first waypoint: the actor was moved there from (5, 0, 5) but took no step.
  EXPECT_EQ(actor.transform().position(), Vec3(0, 0, 10));
  EXPECT_EQ(actor.getComponent<engine::Animator>()->GetFloat("movementX"), 0);
  // One frame is enough for this test: the planting is pending as a delayed call, and the charge
  // itself is not waited for.
  EXPECT_TRUE(a->isInvoking(&torvane::CutsceneAct1::PlantBomb));
}

TEST_F(Acts, TheSecondActWorksTheLockOpensTheDoorAndWalksThrough) {
  engine::GameObject& actor = place("Guard", {5, 0, 5}, false);
  auto* legs = actor.addComponent<engine::Animator>();
  legs->setController(engine::AnimatorController::load(e(), "animators/story/Person.json"));
  engine::GameObject& door = place("CellDoor", {0, 0, 13});
  auto* hinge = door.addComponent<engine::Animator>();
  hinge->setController(engine::AnimatorController::parse(R"({"entry": "Open", "states": [{"name": "Open", "clip": {"length": 1,
    "tracks": [{"path": "", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]}}]})",
                                                         "Door"));
  // The controller would play its opening clip from its entry state, so the animator stays off
  // until the act enables it; that moment is what the test times.
  hinge->setEnabled(false);
  engine::GameObject& act = place("Act2", {0, 0, 0}, false);
  auto* a = act.addComponent<torvane::CutsceneAct2>();
  a->actor = &actor;
  a->waypoint = waypoints({{0, 0, 10}, {0, 0, 12}, {0, 0, 16}});
  a->door = &door;
  act.setActive(true);
  auto movement = [&] { return legs->GetFloat("movementX"); };

  s.frames(1);
  EXPECT_TRUE(actor.activeSelf());
  EXPECT_EQ(movement(), 1);
  EXPECT_NEAR(actor.transform().position().z, 10 + kFrame, 1e-4) << "1 m/s to the lock";
  const auto atLock = until([&] { return !a->phase1; });
  ASSERT_TRUE(atLock);
  // From 10 to half a metre before the lock at 12 is 1.5 m, at 1 m/s.
  EXPECT_NEAR(*atLock, 1.5, 2 * kFrame);
  // Unlike the first act, there is no half-second wait between arriving and the action pose.
  EXPECT_EQ(movement(), 5) << "the lock is worked at once";
  EXPECT_NEAR(*until([&] { return hinge->enabled(); }), 2, kFrame);
  EXPECT_EQ(movement(), 0);
  EXPECT_NEAR(*until([&] { return a->phase2; }), 1, kFrame);
  s.frames(1);
  EXPECT_EQ(movement(), 2);
  EXPECT_GT(door.transform().eulerAngles().y, 1) << "the door swings open";
  const auto through = until([&] { return !act.activeSelf(); });
  ASSERT_TRUE(through);
  // The second leg runs from 11.5 to a metre short of 16: 3.5 m at 3 m/s, about 1.17 s. The act
  // ends on arrival, with no delay as after the blast.
  EXPECT_NEAR(*through, (16 - 1 - 11.5) / 3.0, 2 * kFrame);
  EXPECT_FALSE(actor.activeSelf());
  // Back where it stood before the act, not at the first waypoint.
  EXPECT_EQ(actor.transform().position(), Vec3(5, 0, 5));
  EXPECT_EQ(s.errors(), "");
}
