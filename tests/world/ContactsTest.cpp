// Trigger enter, stay and exit, and who hears them, as scenes loaded from scene files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WorldTestKit.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Rigidbody.h"

using namespace engine;
using namespace worldtest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// The player walks along X through a 2 m trigger zone standing on the floor.
class TriggerZone : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE leaves the function with a plain return. It can be called
  // repeatedly within one test: each call rewrites the scene file and replaces the engine, so
  // references into the previous game must not be used afterwards.
  void load(Vec3 playerAt, Vec3 velocity) {
    content.scene("Zone", "[" + floorObject(1) + ", " +
                              boxObject(2, "Zone", {0, 1, 0}, {2, 2, 2}, R"(, "isTrigger": true)") + ", " +
                              playerObject(3, playerAt, velocity) + "]");
    game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Zone"));
    // The journal is not tied to an engine, so lines from an earlier load or from loading itself
    // are dropped before the test starts to count.
    drainJournal();
  }

  // Declared before game and so destroyed after it: the engine goes first, while the content it
  // was made from still exists.
  enginetest::TempContent content;
  std::unique_ptr<Engine> game;
};

TEST_F(TriggerZone, WalkingThroughGivesEnterThenAStayEveryStepThenExitOnBothObjects) {
  load({-4, 0, 0}, {4, -1, 0});
  // The crossing points are half the zone's width, 1 m, plus the player's radius of 0.4. The walk
  // ends at x = 4, well clear of the zone, so the exit must have been reported by then.
  game->runFrames(120);  // 8 m: in at x ≈ −1.4, out at x ≈ 1.4
  const auto lines = drainJournal();

  for (const std::string who : {"Zone", "Player"}) {
    const std::string other = who == std::string("Zone") ? "Player" : "Zone";
    auto mine = linesOf(lines, who);
    // Stops the test before front() and back() are called on an empty list, and asks for at least
    // one stay between them.
    ASSERT_GE(mine.size(), 3u) << who;
    EXPECT_EQ(mine.front(), who + " enter " + other);
    EXPECT_EQ(mine.back(), who + " exit " + other);
    // 2.8 m at 4 m/s is 0.7 s of overlap: a stay for each of its 0.02 s steps after the first.
    const auto stays = std::count(mine.begin(), mine.end(), who + " stay " + other);
    // Every line that is neither the enter nor the exit has to be a stay, so a second enter or an
    // early exit makes the counts differ. 0.7 s / 0.02 s = 35 steps of overlap; the first gives
    // the enter, which leaves 34 stays.
    EXPECT_EQ(stays, static_cast<long>(mine.size()) - 2) << "nothing but stays between enter and exit";
    EXPECT_NEAR(stays, 34, 2);
  }
  // The zone touches the floor, but two static colliders never report each other.
  EXPECT_THAT(linesOf(lines, "Floor"), Not(Contains(::testing::HasSubstr("Zone"))));
  EXPECT_THAT(linesOf(lines, "Zone"), Not(Contains(::testing::HasSubstr("Floor"))));
}

// The lines from the first exit on, and the rest without stays.
std::vector<std::string> withoutStaysBeforeTheExit(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool exited = false;
  for (const std::string& line : lines) {
    // Once set, the flag stays set, so a stay that follows an exit is kept: "stay, exit, stay"
    // becomes "exit, stay". Enter lines are kept throughout. Callers that compare with a single
    // exit thereby also catch a late stay or a second enter.
    exited = exited || line.find(" exit ") != std::string::npos;
    if (exited || line.find(" stay ") == std::string::npos) out.push_back(line);
  }
  return out;
}

// One way for the player to vanish while inside the zone, and whether its own ContactProbe is
// still live to hear the exit. The zone hears it in every case.
struct Departure {
  const char* name;
  std::function<void(Engine&, GameObject& player)> leave;
  bool playerHearsExit;  // its own components are still live
};

TEST_F(TriggerZone, APlayerSwitchedOffDisabledOrDestroyedInsideExitsOnce) {
  // Switching off or destroying the object takes the ContactProbe along, so the player hears
  // nothing. Disabling or destroying only the controller leaves the probe running, so the exit
  // reaches both sides.
  const Departure cases[] = {
      {"object switched off", [](Engine&, GameObject& p) { p.setActive(false); }, false},
      {"controller disabled", [](Engine&, GameObject& p) { p.getComponent<CharacterController>()->setEnabled(false); }, true},
      {"object destroyed", [](Engine& e, GameObject& p) { e.destroy(p); }, false},
      {"controller destroyed", [](Engine& e, GameObject& p) { e.destroy(*p.getComponent<CharacterController>()); }, true},
  };
  for (const Departure& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a newly loaded scene, since two of them destroy something the next case
    // needs. The player starts in the middle of the zone and does not walk.
    load({0, 0, 0}, {0, -1, 0});
    game->runFrames(5);
    // Makes sure the overlap was established and drains its lines. Without a stay beforehand there
    // would be no contact to end.
    ASSERT_THAT(drainJournal(), Contains("Zone stay Player"));

    c.leave(*game, object(*game, "Player"));
    game->runFrames(10);
    // A destroy takes effect at the end of the frame: the frame's own step still has a stay.
    const auto lines = withoutStaysBeforeTheExit(drainJournal());
    // An exact list: a repeated exit, a stay after it or a new enter would each add a line.
    EXPECT_THAT(linesOf(lines, "Zone"), ElementsAre("Zone exit Player"));
    if (c.playerHearsExit)
      EXPECT_THAT(linesOf(lines, "Player"), ElementsAre("Player exit Zone"));
    else
      EXPECT_THAT(linesOf(lines, "Player"), ElementsAre());
  }
}

TEST_F(TriggerZone, SwitchingThePlayerBackOnInsideEntersAgain) {
  load({0, 0, 0}, {0, -1, 0});
  game->runFrames(5);
  GameObject& player = object(*game, "Player");
  player.setActive(false);
  // Two frames are about 0.033 s, enough for at least one 0.02 s step, so the exit is reported and
  // then drained. Otherwise it could be the first line in the check below.
  game->runFrames(2);
  drainJournal();
  player.setActive(true);
  game->runFrames(2);
  const auto lines = drainJournal();
  EXPECT_EQ(linesOf(lines, "Zone").front(), "Zone enter Player");
  EXPECT_EQ(linesOf(lines, "Player").front(), "Player enter Zone");
}

TEST(Contacts, AColliderOnAChildOfABodySpeaksForBothObjects) {
  enginetest::TempContent content;
  // Crate has the body but no collider, Handle the collider but no body. What touches Handle is
  // reported to both objects, while the zone is told the name of the collider's object, so it
  // enters "Handle" and not "Crate".
  content.scene("Drop", "[" + floorObject(4) + ", " + boxObject(1, "Zone", {0, 1, 0}, {4, 2, 4}, R"(, "isTrigger": true)") + R"(,
    {"id": 2, "name": "Crate", "position": [0, 4, 0], "components": [{"type": "Rigidbody"}, {"type": "ContactProbe"}]},
    {"id": 3, "name": "Handle", "parent": 2, "position": [0, 0.5, 0],
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}, {"type": "ContactProbe"}]}
  ])");
  auto game = content.engine();
  ASSERT_TRUE(game->loadSceneNow("Drop"));
  game->runFrames(90);
  const auto lines = drainJournal();
  EXPECT_THAT(lines, Contains("Zone enter Handle"));
  EXPECT_THAT(lines, Contains("Handle enter Zone"));
  EXPECT_THAT(lines, Contains("Crate enter Zone"));
  EXPECT_THAT(lines, Contains("Crate stay Zone"));
  // Handle rests with its centre at its radius, 0.3, and sits 0.5 above Crate's origin: 0.3 − 0.5
  // = −0.2. Crate itself sinks below the floor because it has no shape to stop it.
  EXPECT_NEAR(object(*game, "Crate").transform().position().y, -0.2f, 0.05f) << "fell with its child onto the floor";
}

TEST(Contacts, ATumblingBodyStaysInsideWithoutExitingAndEnteringAgain) {
  enginetest::TempContent content;
  // Handle's centre is about 0.86 m from Crate's origin and the zone reaches 3 m to each side, so
  // no rotation can bring it out. With gravity off nothing carries the pair away, and without
  // angular drag the spin does not die down.
  content.scene("Spin", "[" + boxObject(1, "Zone", {0, 0, 0}, {6, 6, 6}, R"(, "isTrigger": true)") + R"(,
    {"id": 2, "name": "Crate", "rotation": [20, 30, 0], "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false, "angularDrag": 0}}]},
    {"id": 3, "name": "Handle", "parent": 2, "position": [0.7, 0.3, -0.4], "rotation": [0, 45, 10],
     "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 0.2, 0.5]}}]}
  ])");
  auto game = content.engine();
  ASSERT_TRUE(game->loadSceneNow("Spin"));
  // About 9.1 rad/s, so close to three full turns in the 2 s that follow. The tilted, off-centre
  // box keeps changing its extent along the axes, yet the overlap must stay one unbroken contact.
  object(*game, "Crate").getComponent<Rigidbody>()->setAngularVelocity({3, 7, -5});
  game->runFrames(120);
  const auto lines = drainJournal();
  // The journal was not drained after loading, so the enter from the first step is included in the
  // count.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Zone enter Handle"), 1);
  EXPECT_THAT(lines, Not(Contains("Zone exit Handle")));
  EXPECT_NE(object(*game, "Crate").transform().rotation(), quatFromEuler({20, 30, 0})) << "it did tumble";
}

TEST(Contacts, SwitchingBetweenTriggerAndSolidAtRunTimeDecidesWhetherThePlayerGetsThrough) {
  // Covers both directions of the switch and both ways to make it, by assigning the field and by
  // calling the setter; the outcome depends only on the final state.
  struct Case {
    bool startsAsTrigger;
    bool assignField;  // else setTrigger
    bool passes;
  };
  for (const Case c : {Case{true, true, false}, Case{true, false, false}, Case{false, true, true}, Case{false, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "starts as trigger " << c.startsAsTrigger << ", field " << c.assignField);
    enginetest::TempContent content;
    content.scene("Gate", "[" + floorObject(1) + ", " +
                              boxObject(2, "Gate", {0, 1, 0}, {0.5f, 2, 6},
                                        c.startsAsTrigger ? R"(, "isTrigger": true)" : "") +
                              ", " + playerObject(3, {-3, 0, 0}, {3, -1, 0}) + "]");
    auto game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Gate"));
    auto* gate = object(*game, "Gate").getComponent<BoxCollider>();
    // Switched after the load but before the first frame, so the collider already exists in its
    // other form when the change arrives.
    if (c.assignField)
      gate->isTrigger = !c.startsAsTrigger;
    else
      gate->setTrigger(!c.startsAsTrigger);
    game->runFrames(120);
    // An unhindered walk covers 3 m/s · 2 s = 6 m and ends near x = 3. A solid gate stops the
    // player at its face minus the radius, −0.25 − 0.4 = −0.65. The gate is 6 m wide, too wide to
    // slip around on this straight path.
    const float x = object(*game, "Player").transform().position().x;
    if (c.passes)
      EXPECT_GT(x, 2);
    else
      EXPECT_LT(x, -0.6f);
  }
}

}  // namespace
