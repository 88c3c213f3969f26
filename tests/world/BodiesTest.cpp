// Rigid bodies: objects follow them, kinematic ones follow their objects, forces reach them, and
// landings report the impact to both sides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestKit.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"

using namespace engine;
using namespace worldtest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

// Writes the JSON of one scene object. bodyFields is pasted between the braces of the Rigidbody's
// "fields", so it must be comma-separated JSON members with no trailing comma; left empty it gives
// "{}". The 0.5 m radius is what the expected heights are built on: a ball at rest on a surface at
// y = 0 has its centre at 0.5.
std::string ball(int id, const std::string& name, Vec3 at, const std::string& bodyFields = "") {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": [)" + std::to_string(at.x) +
         ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + R"(], "components": [
    {"type": "SphereCollider", "fields": {"radius": 0.5}},
    {"type": "Rigidbody", "fields": {)" + bodyFields + R"(}},
    {"type": "ContactProbe"}]})";
}

TEST(Bodies, AFallingBallLandsAndBothSidesHearTheSpeedItHitWith) {
  enginetest::TempContent content;
  // The centre starts at 5.5, so the underside is 5 m above the floor, which is the drop that
  // impactSpeed is worked out from.
  content.scene("Drop", "[" + floorObject(1) + ", " + ball(2, "Ball", {0, 5.5f, 0}) + "]");
  auto game = content.engine();
  ASSERT_TRUE(game->loadSceneNow("Drop"));
  drainJournal();
  // The fall takes √(2 · 5 / 9.81) ≈ 1.01 s and 180 frames are 3 s, so the ball has time to settle
  // before its resting height is read.
  game->runFrames(180);

  // Which side hears first is left open, but the count is exact: a bounce that reported a second
  // enter would add lines and fail here.
  EXPECT_THAT(drainJournal(), UnorderedElementsAre("Ball collision Floor", "Floor collision Ball"))
      << "one enter per side";
  auto& ballSide = object(*game, "Ball").getComponent<ContactProbe>()->impacts.at(0);
  auto& floorSide = object(*game, "Floor").getComponent<ContactProbe>()->impacts.at(0);
  // √98.1 ≈ 9.90 m/s. Gravity adds 9.81 · 0.02 ≈ 0.196 m/s per physics step, so the tolerance of
  // 0.25 leaves room for landing about one step early or late.
  const float impactSpeed = std::sqrt(2 * 9.81f * 5);  // a 5 m drop
  EXPECT_NEAR(ballSide.relativeSpeed, impactSpeed, 0.25f);
  EXPECT_NEAR(ballSide.relativeVelocity.y, impactSpeed, 0.25f) << "the floor comes up at the ball";
  // Each side gets the other's velocity minus its own. For the floor that is −9.9 − 0, for the
  // ball 0 − (−9.9), so the two values differ only in sign, as the normals do.
  EXPECT_NEAR(floorSide.relativeVelocity.y, -impactSpeed, 0.25f);
  EXPECT_NEAR(ballSide.normal.y, 1, 1e-3f) << "from the floor towards the ball";
  EXPECT_NEAR(floorSide.normal.y, -1, 1e-3f);
  EXPECT_NEAR(ballSide.point.y, 0, 0.1f);
  EXPECT_NEAR(object(*game, "Ball").transform().position().y, 0.5f, 0.05f) << "its object rests on the floor";
}

TEST(Bodies, AScaledObjectScalesItsColliderEvenWhenScaledAfterCreation) {
  enginetest::TempContent content;
  content.scene("Drop", "[" + floorObject(1) + ", " + ball(2, "Ball", {0, 4, 0}) + "]");
  auto game = content.engine();
  ASSERT_TRUE(game->loadSceneNow("Drop"));
  // Set after the load, when the collider already exists with its unscaled size. The radius has to
  // become 0.5 · 3 = 1.5, which is the resting height expected below; a collider that missed the
  // change would let the centre sink to 0.5.
  object(*game, "Ball").transform().setLocalScale({3, 3, 3});
  game->runFrames(180);
  EXPECT_NEAR(object(*game, "Ball").transform().position().y, 1.5f, 0.05f);
}

TEST(Bodies, ForcesReachTheBodyInEachMode) {
  // Force gives 2 / 2 kg · 0.02 s = 0.02 m/s and Acceleration leaves out the mass: 2 · 0.02 =
  // 0.04. Impulse leaves out the time: 2 / 2 = 1. VelocityChange leaves out both and adds the full
  // 2.
  struct Case {
    ForceMode mode;
    float gainAfterOneStep;  // for (2, 0, 0) on 2 kg over a 0.02 s step
  };
  for (const Case c : {Case{ForceMode::Force, 0.02f}, Case{ForceMode::Acceleration, 0.04f},
                       Case{ForceMode::Impulse, 1.0f}, Case{ForceMode::VelocityChange, 2.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    enginetest::TempContent content;
    // Without gravity the only speed the body can gain is the one from AddForce, so y must stay at
    // zero and x holds the bare gain.
    content.scene("Space", "[" + ball(1, "Ball", {0, 10, 0}, R"("mass": 2, "useGravity": false)") + "]");
    auto game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Space"));
    auto& body = *object(*game, "Ball").getComponent<Rigidbody>();
    body.AddForce({2, 0, 0}, c.mode);
    // The tick is as long as one fixed step, so the force acts for a single step and the gain can
    // be compared with the table.
    game->tick(Engine::kFixedDeltaTime);
    EXPECT_NEAR(body.velocity().x, c.gainAfterOneStep, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 0, 1e-6f);
    // The step moves the body at its new speed, not the old one: for VelocityChange 2 m/s · 0.02 s
    // = 0.04 m within the same step.
    EXPECT_NEAR(object(*game, "Ball").transform().position().x, c.gainAfterOneStep * 0.02f, 1e-3f)
        << "the object moved with the body";
  }
}

TEST(Bodies, FieldsAssignedByGameCodeTakeEffect) {
  enginetest::TempContent content;
  content.scene("Space", "[" + ball(1, "Ball", {0, 10, 0}, R"("useGravity": false)") + "]");
  auto game = content.engine();
  ASSERT_TRUE(game->loadSceneNow("Space"));
  auto& body = *object(*game, "Ball").getComponent<Rigidbody>();
  game->runFrames(30);
  EXPECT_FLOAT_EQ(object(*game, "Ball").transform().position().y, 10);
  // A plain field assignment with no setter call, so the body has to pick up the new value in a
  // later step. Half a second of falling gives about −4.9 m/s, and the limit of −4 leaves some
  // slack.
  body.useGravity = true;
  game->runFrames(30);
  EXPECT_LT(body.velocity().y, -4);
  body.isKinematic = true;
  // Read after the switch but before another frame runs, so even one more step of falling would
  // show in the comparison.
  const float y = object(*game, "Ball").transform().position().y;
  game->runFrames(30);
  EXPECT_FLOAT_EQ(object(*game, "Ball").transform().position().y, y) << "kinematic: gravity no longer moves it";
}

TEST(Bodies, AKinematicBodyFollowsItsObjectOrMovePositionAndPushesDynamicOnes) {
  for (const bool byMovePosition : {false, true}) {
    SCOPED_TRACE(byMovePosition ? "MovePosition" : "moving the object");
    enginetest::TempContent content;
    // Pusher and Crate are 1 m cubes whose undersides are level with the floor. Their centres are
    // 3 m apart, so the faces meet once the pusher has gone 2 m, and the crate is pushed for the
    // other 2 m.
    content.scene("Push", "[" + floorObject(1) + ", " +
                              boxObject(2, "Pusher", {-3, 0.5f, 0}, {1, 1, 1}, "", R"(, {"type": "Rigidbody", "fields": {"isKinematic": true}})") +
                              ", " + boxObject(3, "Crate", {0, 0.5f, 0}, {1, 1, 1}, "", R"(, {"type": "Rigidbody"})") + "]");
    auto game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Push"));
    Transform& pusher = object(*game, "Pusher").transform();
    for (int step = 0; step < 100; ++step) {  // 4 m at 2 m/s, one move per physics step
      // The next target is taken from where the object is now. In the MovePosition case the object
      // must therefore have followed its body during the last tick, or the pusher would stop
      // advancing.
      const Vec3 next = pusher.position() + Vec3(2 * 0.02f, 0, 0);
      if (byMovePosition)
        pusher.gameObject().getComponent<Rigidbody>()->MovePosition(next);
      else
        pusher.setPosition(next);
      game->tick(Engine::kFixedDeltaTime);
    }
    EXPECT_NEAR(pusher.position().x, 1, 0.05f);
    EXPECT_NEAR(pusher.position().y, 0.5f, 1e-4f) << "a kinematic body goes where it is sent";
    // The pusher ends at x = 1 with its front face at 1.5, so a crate with a half width of 0.5 has
    // its centre at about 2 or beyond.
    EXPECT_GT(object(*game, "Crate").transform().position().x, 1.9f) << "pushed ahead of the pusher";
  }
}

TEST(Bodies, ABallLandsOnMeshFloorsFromPrimitivesAndModelFiles) {
  enginetest::TempContent content;
  // A 4 m square at y = 1, as two triangles of an OBJ file.
  content.write("models/pad.obj", "v -2 1 -2\nv -2 1 2\nv 2 1 2\nv 2 1 -2\nf 1 2 3 4\n");
  // "Plane" has its surface at y = 0 and "pad" at y = 1, so the ball rests at 0.5 or at 1.5. The
  // differing heights show that the file's own vertices were used.
  for (const std::string mesh : {"Plane", "pad"}) {
    SCOPED_TRACE(mesh);
    // Each pass overwrites the same scene file and loads it into a new engine, so nothing of the
    // first mesh's world is left in the second.
    content.scene("Mesh", R"([{"id": 1, "name": "Ground", "components": [
        {"type": "MeshCollider", "fields": {"mesh": ")" + mesh + R"("}}]}, )" +
                              ball(2, "Ball", {0, 4, 0}) + "]");
    auto game = content.engine();
    ASSERT_TRUE(game->loadSceneNow("Mesh"));
    game->runFrames(120);
    EXPECT_NEAR(object(*game, "Ball").transform().position().y, mesh == "Plane" ? 0.5f : 1.5f, 0.05f);
  }
}

TEST(Bodies, AMeshColliderThatCannotBeMadeStaysOutAndSaysWhy) {
  enginetest::TempContent content;
  content.scene("Bad", R"([
    {"id": 1, "name": "Rock", "components": [{"type": "MeshCollider", "fields": {"mesh": "rock"}}]},
    {"id": 2, "name": "Cart", "components": [{"type": "Rigidbody"}, {"type": "MeshCollider", "fields": {"mesh": "box"}}]}
  ])");
  auto game = content.engine();
  // A collider that fails does not fail the scene: the load still succeeds and both components
  // exist, only outside the physics world.
  ASSERT_TRUE(game->loadSceneNow("Bad"));
  EXPECT_FALSE(object(*game, "Rock").getComponent<MeshCollider>()->isInWorld());
  EXPECT_FALSE(object(*game, "Cart").getComponent<MeshCollider>()->isInWorld());
  std::vector<std::string> errors;
  for (const LogLine& line : game->log().lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  // Exactly two errors in scene order, so a collider that reported its failure twice would fail
  // here as well.
  EXPECT_THAT(errors, ElementsAre(HasSubstr("MeshCollider on 'Rock': no mesh 'rock'"), HasSubstr("MeshCollider on 'Cart'")));
}

}  // namespace

// A part on a child of a kinematic body (a soldier's head): found where the body takes it, and
// where a change below the body (the part moved on it) or above it (the body scaled) puts it.
TEST(Bodies, APartOfABodyIsFoundWhereTheBodyAndItsOwnTransformPutIt) {
  enginetest::TempContent content;
  content.scene("Stand", R"([{"id": 1, "name": "Soldier", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}]},
    {"id": 2, "name": "Head", "parent": 1, "position": [0, 2, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}]}])");
  auto game = content.engine();
  ASSERT_TRUE(game->loadSceneNow("Stand"));
  Transform& soldier = object(*game, "Soldier").transform();
  Transform& head = object(*game, "Soldier/Head").transform();
  // Ticks before it casts, because a changed transform reaches the physics world with the next
  // step. A miss gives −1, which no expected distance comes near.
  auto distanceDown = [&](Vec3 from) {
    game->tick(Engine::kFixedDeltaTime);
    RaycastHit hit;
    return Physics::raycast(*game, from, {0, -1, 0}, 100, hit) ? hit.distance : -1.0f;
  };
  // The head's centre is at y = 2 and its top at 2.25, so a ray from y = 5 travels 2.75 m.
  EXPECT_NEAR(distanceDown({0, 5, 0}), 2.75f, 1e-3f);
  soldier.setPosition({3, 0, 0});
  EXPECT_NEAR(distanceDown({3, 5, 0}), 2.75f, 1e-3f) << "carried by the body";
  head.setLocalPosition({0, 1, 0});
  EXPECT_NEAR(distanceDown({3, 5, 0}), 3.75f, 1e-3f) << "moved on the body";
  // The scale acts on the head's offset and on its radius: centre at 1 · 2 = 2, radius 0.25 · 2 =
  // 0.5, top at 2.5. Had only the offset grown, the distance would be 2.75.
  soldier.setLocalScale({2, 2, 2});
  EXPECT_NEAR(distanceDown({3, 5, 0}), 2.5f, 1e-3f) << "the body scaled: the head twice as high and as big";
}
