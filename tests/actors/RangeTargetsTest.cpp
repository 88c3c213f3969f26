// Range targets: the points each kind pays or takes (balloons and bottles shot, targets falling on
// "Dirt", arrows stuck in boards, bottles caught), what a hit leaves behind, and the launchers'
// timing, lift and throw.
#include "ActorsScene.h"
#include "actors/ArcherProp.h"
#include "actors/ArcherTarget.h"
#include "actors/BalloonBehaviour.h"
#include "actors/BalloonSpawner.h"
#include "actors/BottleCatcher.h"
#include "actors/BottlesThrower.h"
#include "engine/world/Physics.h"
#include "shooter/Projectile.h"

using namespace actorstest;

namespace {

// Each test gets its own InPlay game. Both helpers read that fixture game, so they say nothing
// about a second InPlay declared inside a test.
struct Range : ::testing::Test {
  int count(const std::string& name) {
    int n = 0;
    // Objects already marked for destruction are skipped, so something broken this frame no longer
    // counts even if the engine still lists it.
    for (const engine::GameObject* o : game.engine().objects())
      if (o->name() == name && !o->isDestroyPending()) ++n;
    return n;
  }
  // Its own switch: the bullet camera may have the whole HUD away at the moment.
  std::string popUp() {
    return game.s.object("HUD/ScorePopUp").activeSelf() ? game.s.textOf("HUD/ScorePopUp") : "hidden";
  }
  InPlay game;
};

}  // namespace

TEST_F(Range, AShotBalloonPaysFiveWithAPopUpAndLeavesItsBurstAndASecondShotFindsNothing) {
  engine::GameObject& balloon = game.copy("range/Balloon", {0, 1.2f, 15});
  balloon.getComponent<engine::Rigidbody>()->isKinematic = true;  // held in place for the shots
  game.s.frames(2);
  game.draw(2);
  // The aim point is 0.42 above the balloon's origin at 1.2, because the shot has to meet its body
  // and not its root.
  game.shootAt({0, 1.62f, 15});
  EXPECT_EQ(game.score(), 5);
  EXPECT_EQ(popUp(), "5");
  EXPECT_EQ(game.plays("pop"), 2) << "the balloon's own sound and its burst's";
  game.s.frames(1);
  EXPECT_EQ(count("Balloon"), 0);
  EXPECT_EQ(count("BalloonPop"), 1);
  game.rearm();
  // The same line of fire again: the score staying at 5 shows that neither the burst nor a
  // leftover collider pays.
  game.shootAt({0, 1.62f, 15});
  EXPECT_EQ(game.score(), 5);
  game.s.seconds(4);
  EXPECT_EQ(count("BalloonPop"), 0) << "debris does not pile up";
}

TEST_F(Range, WhatABreakableTargetPaysWhenShotOrWhenItFallsOnDirt) {
  struct Case {
    bool isTarget;
    bool ontoDirt;  // dropped onto ground tagged "Dirt" instead of shot
    int score;
  };
  // isTarget alone decides the pay, 5 or 0; the way the bottle breaks makes no difference, and it
  // breaks in all four cases.
  for (const Case& c : {Case{true, false, 5}, Case{false, false, 0}, Case{true, true, 5}, Case{false, true, 0}}) {
    // A fresh game for each case keeps scores from adding up. It hides the fixture's game, so
    // count() and popUp() would look at the wrong one here.
    InPlay game;
    engine::GameObject& ground = game.box("Pit", {0, 0.05f, 15}, {4, 0.1f, 4});
    // In the shot cases the ground stays untagged, so the bullet is what breaks the bottle.
    if (c.ontoDirt) ground.setTag("Dirt");
    engine::GameObject& bottle = game.copy("range/Bottle", {0, c.ontoDirt ? 2.0f : 1.0f, 15});
    bottle.getComponent<torvane::ArcherTarget>()->isTarget = c.isTarget;
    if (!c.ontoDirt) {
      // Only the shot bottle is held still; a dropped one has to stay under physics to fall from
      // 2.0 to the ground.
      bottle.getComponent<engine::Rigidbody>()->isKinematic = true;
      game.s.frames(2);
      game.draw(2);
      game.shootAt({0, 1.14f, 15});
    }
    game.s.seconds(1.5);
    EXPECT_EQ(game.score(), c.score) << c.isTarget << c.ontoDirt;
    EXPECT_EQ(game.engine().findObjectsOfType<torvane::ArcherTarget>().size(), 0u) << "broken either way";
  }
}

TEST_F(Range, ArrowsStuckInABoardPayAndInANoShootBoardTakeFiveEach) {
  engine::GameObject& board = game.copy("range/ArcheryBoard", {-1.5f, 0, 10});
  engine::GameObject& noShoot = game.copy("range/NoShootBoard", {1.5f, 0, 10});
  game.s.frames(2);
  // Slot 6 is the bow; the bullet tests draw slot 2 instead.
  game.draw(6);
  const int shots[] = {0, 1, 1, 0};  // board, no-shoot, no-shoot, board
  // Running totals, not single payments: 0 + 5 = 5, 5 - 5 = 0, 0 - 5 = -5, -5 + 5 = 0. The score
  // may go below zero, while the pop-up shows just the latest change.
  const int scores[] = {5, 0, -5, 0};
  const char* popUps[] = {"5", "<color=red> - 5</color>", "<color=red> - 5</color>", "5"};
  for (int i = 0; i < 4; ++i) {
    const engine::GameObject& at = shots[i] ? noShoot : board;
    // Aimed a little high: the arrow drops about a quarter of a metre on its way.
    game.shootAt(at.transform().position() + Vec3(0.1f * i - 0.15f, shots[i] ? 1.35f : 1.55f, 0));
    const int before = game.score();
    // The arrow needs time to fly, so this waits up to 60 frames and stops at the first change of
    // score. A miss runs out the loop and fails the check below.
    for (int frame = 0; frame < 60 && game.score() == before; ++frame) game.s.frames(1);
    EXPECT_EQ(game.score(), scores[i]) << i;
    EXPECT_EQ(popUp(), popUps[i]) << i;
    game.rearm();
    EXPECT_EQ(game.score(), scores[i]) << "an arrow in a board scores once: " << i;
  }
  EXPECT_EQ(board.transform().childCount(), 3) << "its model and the two arrows in it";
}

TEST_F(Range, ACaughtBottlePaysFiveAndABottleOnTheLauncherGoesWithoutScore) {
  engine::GameObject& catcher = game.box("Catcher", {0, 0.5f, 15}, {2, 1, 2}, true);
  catcher.addComponent<engine::AudioSource>();
  auto* catching = catcher.addComponent<torvane::BottleCatcher>();
  catching->soundFX = game.engine().assets().load<engine::AudioClip>("audio/world/glass.wav");
  catching->breakEffect = game.engine().findTemplate("range/GlassBurst");
  engine::GameObject& launcher = game.box("Launcher", {6, 0.5f, 15}, {1, 1, 1});
  auto* thrower = launcher.addComponent<torvane::BottlesThrower>();
  thrower->next = 1e9f;  // throws nothing itself here
  // One bottle falls onto the catcher at x = 0, the other onto the launcher at x = 6.
  for (float x : {0.0f, 6.0f}) {
    engine::GameObject& bottle = game.copy("range/Bottle", {x, 2.5f, 15});
    // With isTarget off a bottle pays nothing by itself, so the 5 points can come only from the
    // catcher.
    bottle.getComponent<torvane::ArcherTarget>()->isTarget = false;
  }
  game.s.seconds(1.5);
  EXPECT_EQ(game.score(), 5);
  EXPECT_EQ(count("Bottle"), 0) << "both are gone";
  EXPECT_EQ(count("GlassBurst"), 1) << "only the caught one leaves its shards";
  EXPECT_EQ(game.plays("glass"), 2) << "the catcher's crash and the shards'";
}

TEST_F(Range, BalloonsComeEveryDelayFromTheFirstFrameRiseOnTheirLiftAndLiveTheirTime) {
  engine::GameObject& spawnerObject = game.object("Balloons");
  auto* spawner = spawnerObject.addComponent<torvane::BalloonSpawner>();
  spawner->balloons = {game.engine().findTemplate("range/Balloon"), game.engine().findTemplate("range/BalloonTeal")};
  spawner->throwPoints = {engine::Ref<engine::Transform>(&game.object("A", {-3, 0, 20}).transform()),
                          engine::Ref<engine::Transform>(&game.object("B", {3, 0, 20}).transform())};
  std::vector<double> releases;
  std::vector<std::uint64_t> seen;  // by instance id: a new balloon may take a gone one's memory
  double firstGone = -1;
  const double start = game.engine().time();
  // Sixteen seconds at 60 frames a second: long enough for the release at 15 s, too short for one
  // at 20 s.
  for (int frame = 0; frame < 16 * 60; ++frame) {
    game.s.frames(1);
    for (auto* b : game.engine().findObjectsOfType<torvane::BalloonBehaviour>())
      if (std::find(seen.begin(), seen.end(), b->gameObject().instanceId()) == seen.end()) {
        seen.push_back(b->gameObject().instanceId());
        releases.push_back(game.engine().time() - start);
        EXPECT_EQ(b->direction, Vec3(0, 0.8f, 0));
      }
    // Fewer balloons alive than ever seen means one has gone. At 7 s two have been released and
    // one is left. New balloons are recorded first, so a release in the same frame cannot upset
    // the comparison.
    if (firstGone < 0 && !seen.empty() && game.engine().findObjectsOfType<torvane::BalloonBehaviour>().size() < seen.size())
      firstGone = game.engine().time() - start;
  }
  ASSERT_EQ(releases.size(), 4u);  // at 0, 5, 10 and 15 s
  EXPECT_LT(releases[0], 0.05) << "the first on the first frame";
  for (std::size_t i = 1; i < releases.size(); ++i) EXPECT_NEAR(releases[i] - releases[i - 1], 5, 0.05);
  EXPECT_NEAR(firstGone, 7, 0.05);
}

TEST(Balloon, ItsLiftIsDirectionTimesGravityWhateverItsMass) {
  for (float mass : {0.05f, 2.0f}) {
    InPlay game;
    engine::GameObject& balloon = game.copy("range/Balloon", {0, 5, 20});
    auto* body = balloon.getComponent<engine::Rigidbody>();
    body->mass = mass;
    // Drag would slow the climb and spoil the plain sum of acceleration times one second.
    body->drag = 0;
    balloon.getComponent<torvane::BalloonBehaviour>()->direction = {0, 0.8f, 0};
    game.s.frames(2);
    const float before = body->velocity().y;
    game.s.seconds(1);
    const float gravity = glm::length(engine::Physics::gravity(game.engine()));
    // Taking the difference of two readings cancels the speed gained in the first frames. With
    // gravity at 9.81 the gain is 0.8 × 9.81, about 7.85 m/s, for 0.05 and 2.0 alike, so the lift
    // must grow with the mass.
    EXPECT_NEAR(body->velocity().y - before, 0.8f * gravity, 0.1) << mass;
    EXPECT_FALSE(body->useGravity);
  }
}

TEST_F(Range, ABottleLeavesTheLauncherAtForceTimesStepOverMassWithItsDragAndScale) {
  engine::GameObject& launcher = game.object("Thrower");
  auto* thrower = launcher.addComponent<torvane::BottlesThrower>();
  thrower->bottles = {game.engine().findTemplate("range/Bottle")};
  // The mouth is 30 up so that the first bottle is still in the air, and still counted, when the
  // second is thrown.
  thrower->throwPoints = {engine::Ref<engine::Transform>(&game.object("Mouth", {0, 30, 20}).transform())};
  thrower->forceDirection = {0, 1, 0.25f};
  thrower->delay = 3;
  game.s.frames(1);
  auto bottles = game.engine().findObjectsOfType<torvane::ArcherTarget>();
  ASSERT_EQ(bottles.size(), 1u) << "the first throw on the first frame";
  engine::GameObject& bottle = bottles.front()->gameObject();
  EXPECT_EQ(bottle.transform().localScale(), Vec3(3));
  auto* body = bottle.getComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(body->drag, 1.5f);
  // Two frames last about 0.033 s, longer than one physics step of 0.02 s, so the throw's force
  // has reached the velocity by now.
  game.s.frames(2);
  const float step = 0.02f;
  const Vec3 v = body->velocity();
  // Only z is compared, since gravity also changes y. The push is 15 × 0.25 × 0.02 = 0.075,
  // divided by the mass: a mass of 0.1 would give 0.75 m/s.
  EXPECT_NEAR(v.z, 15 * 0.25f * step / body->mass, 0.05);
  EXPECT_GT(glm::length(body->angularVelocity()), 0.1f) << "it spins";
  // With the two frames above, this is about 2.93 s after the first throw, just short of the delay
  // of 3; the 0.2 s below carries it past.
  game.s.seconds(2.9);
  EXPECT_EQ(game.engine().findObjectsOfType<torvane::ArcherTarget>().size(), 1u);
  game.s.seconds(0.2);
  EXPECT_EQ(game.engine().findObjectsOfType<torvane::ArcherTarget>().size(), 2u) << "the next three seconds later";
}
