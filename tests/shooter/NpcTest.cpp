// NPC brains: chasing and shooting the player (with the hit direction the HUD is told), following
// and patrolling, allies in the registry, and death.
#include "ShooterWorld.h"
#include "engine/model/Model.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Ballistics.h"
#include "shooter/FPSPlayer.h"
#include "shooter/HitDirection.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/NPCRegistry.h"
#include "shooter/WaypointGroup.h"

using namespace shootertest;
using engine::Vec3;
using shooter::NPCBrain;
using shooter::NPCState;

namespace {

// Drives soldiers through whole frames and checks what they do to the player, to each other and to
// the world when they die. The angle-to-direction table is first tested on the bare function, then
// with a live soldier that has to chase, aim and hit before the same number reaches the hook.
// Other tests let brains follow or patrol over a navigation mesh, which has to be built after the
// floor is placed. The death tests damage a soldier directly and then watch the hooks, the
// registry, the dropped weapon and the body.
struct Facing {
  float angle;  // from the player's facing to the attacker's, clockwise seen from above
  int dir;
};

TEST(HitSide, FollowsTheBandsAndTheirEdges) {
  // The bands are not symmetrical: 4 lies between 40 and 120, 3 between -120 and -60, and both
  // leave out their end values. From 140 on either side the answer is 1, and the gaps between give
  // 2, so 130 counts the same as straight ahead.
  const Facing cases[] = {{0, 2}, {40, 2}, {40.5f, 4}, {119.5f, 4}, {120, 2}, {-60, 2}, {-60.5f, 3},
                          {-119.5f, 3}, {-120, 2}, {139.5f, 2}, {140, 1}, {-140, 1}, {180, 1}, {-179, 1}};
  for (const Facing& c : cases) {
    // Both vectors are turned by the same 30 degrees, so that only the difference can matter: for
    // an angle of 120 the player faces 30 and the attacker 150.
    const Vec3 player = engine::quatFromEuler({0, 30, 0}) * engine::axes::forward;
    const Vec3 attacker = engine::quatFromEuler({0, 30 + c.angle, 0}) * engine::axes::forward;
    EXPECT_EQ(shooter::hitSide(player, engine::axes::up, attacker), c.dir) << "a = " << c.angle;
  }
  EXPECT_FLOAT_EQ(shooter::signedAngleAbout({0, 0, 1}, {1, 0, 0}, engine::axes::up), 90) << "clockwise from above is positive";
}

// A soldier 30 m off sees the player, closes in to its attack range, aims and shoots.
class ChaseAndShoot : public ::testing::TestWithParam<Facing> {
 protected:
  void SetUp() override {
    world.floor();
    player = world.spawn("shooter/Player", {0, 0, 0}).getComponent<shooter::FPSPlayer>();
    soldier = &world.spawn("shooter/Soldier", {1, 0, 30}, 180);
    brain = soldier->getComponent<NPCBrain>();
    // Full accuracy at both ends of the range, so that the first hit does not hang on luck.
    brain->accuracyNear = brain->accuracyFar = 1;
    brain->reactionSeconds = 1;
    world.buildNavigation();
  }
  ShooterWorld world;
  shooter::FPSPlayer* player = nullptr;
  engine::GameObject* soldier = nullptr;
  NPCBrain* brain = nullptr;
};

TEST_P(ChaseAndShoot, ReportsTheDirectionOfTheAttackersFacing) {
  const Facing& c = GetParam();
  bool chased = false;
  // Ends with the first hit reported, or gives up after 600 frames, which is ten seconds.
  for (int frame = 0; frame < 600 && world.heard().hitDirections.empty(); ++frame) {
    // Keep the player turned so that the soldier's facing is `angle` clockwise from the player's.
    const float soldierYaw = soldier->transform().eulerAngles().y;
    // Set anew before each frame because the soldier turns as it walks. With the soldier at 180
    // and an angle of 120 the player is put at 60, so a shot fired within this frame finds the
    // wanted difference.
    player->transform().setEulerAngles({0, soldierYaw - c.angle, 0});
    world.frame();
    // Remembered along the way, since the state has moved on to Attack by the time the loop ends.
    chased = chased || brain->state == NPCState::Chase;
  }
  ASSERT_EQ(world.heard().hitDirections.size(), 1u) << "the soldier never hit the player";
  EXPECT_EQ(world.heard().hitDirections[0], c.dir);
  EXPECT_TRUE(chased);
  EXPECT_EQ(brain->state, NPCState::Attack);
  const float distance = glm::length(soldier->transform().position() - player->transform().position());
  EXPECT_LE(distance, brain->attackRange + 0.5f);
  EXPECT_LT(player->hitPoints, player->maxHitPoints);
}

// The five cases cover all four direction numbers, with 120, -60 and 140 sitting right on the edge
// of a band.
INSTANTIATE_TEST_SUITE_P(BandEdges, ChaseAndShoot,
                         ::testing::Values(Facing{120, 2}, Facing{-60, 2}, Facing{140, 1}, Facing{90, 4},
                                           Facing{-90, 3}));

TEST(Brain, FollowsThePlayerUnseenWhenToldAndOtherwiseWalksItsRouteToAndFro) {
  ShooterWorld w;
  w.floor(200);
  w.spawn("shooter/Player", {0, 0, -40});  // far beyond sight
  NPCBrain* follower = w.spawn("shooter/Soldier", {-10, 0, 30}).getComponent<NPCBrain>();
  NPCBrain* walker = w.spawn("shooter/Soldier", {10, 0, 30}).getComponent<NPCBrain>();
  engine::GameObject& route = w.engine().createObject("Route");
  route.addComponent<shooter::WaypointGroup>();
  // The walker starts on the first of these points, so its route is a straight 10 m along z and
  // its z alone tells how far it has come.
  for (Vec3 p : {Vec3(10, 0, 30), Vec3(10, 0, 40)}) w.engine().createObject("Point", &route.transform()).transform().setPosition(p);
  w.buildNavigation();
  follower->SetFollowPlayer(true);
  walker->Patrol(route.getComponent<shooter::WaypointGroup>());
  // The turning back is tracked from the moment the walker has passed z = 39. If it goes to 40 and
  // returns to 31, farthest is 40 and backSince 31; if it never gets that far, backSince keeps its
  // huge start value and the last check fails too.
  float farthest = 0, backSince = 1e9f;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    w.frame();
    const float z = walker->transform().position().z;
    farthest = std::max(farthest, z);
    if (farthest > 39) backSince = std::min(backSince, z);
    // Asserted in every frame, so a walker that drops its patrol even for a moment ends the test
    // there.
    ASSERT_EQ(walker->state, NPCState::Patrol);
  }
  // Either state will do, as the follower may already have come within range by the end.
  EXPECT_TRUE(follower->state == NPCState::Chase || follower->state == NPCState::Attack);
  EXPECT_LT(follower->transform().position().z, 0) << "it did not come after the player";
  EXPECT_GT(farthest, 39) << "it did not walk on to the second point";
  EXPECT_LT(backSince, 32) << "it did not walk back to the first";
}

TEST(Registry, AnNpcsShotsSpareItsAlliesUntilOneLeavesTheRegistry) {
  ShooterWorld w;
  w.floor();
  engine::GameObject& shooterNpc = w.spawn("shooter/Soldier", {0, 0, 0});
  engine::GameObject& other = w.spawn("shooter/Soldier", {0, 0, 6}, 180);
  auto* otherBrain = other.getComponent<NPCBrain>();
  auto* otherHealth = other.getComponent<shooter::NPCDamage>();
  w.frame();
  shooter::Shot shot;
  shot.damage = 10;
  shot.source = shooter::ShotSource::Npc;
  shot.attacker = &shooterNpc;
  // Casting and applying are separate steps. The ray has to strike the other soldier both times,
  // so it is applyHit that spares an ally; a miss would prove nothing and is caught by the
  // assertion, which also guards the dereference.
  auto fire = [&] {
    // Starts half a metre in front of the shooter at chest height and reaches 20 m, well past the
    // soldier at 6 m.
    auto hit = shooter::castShot(w.engine(), {0, 1.2f, 0.5f}, {0, 0, 1}, 20, &shooterNpc);
    ASSERT_TRUE(hit);
    shooter::applyHit(w.engine(), *hit, {0, 0, 1}, shot);
  };
  fire();
  EXPECT_FLOAT_EQ(otherHealth->hitPoints, 100);
  // Only the registration is taken away; the soldier still stands there, and the same shot now
  // takes its 10 points.
  shooter::NPCRegistry::of(w.engine()).remove(*otherBrain);
  fire();
  EXPECT_FLOAT_EQ(otherHealth->hitPoints, 90);
}

TEST(Death, StopsDropsAWeaponForAWhileAndLeavesTheRegistry) {
  ShooterWorld w;
  w.floor();
  engine::GameObject& soldier = w.spawn("shooter/Soldier", {0, 0, 0});
  auto* health = soldier.getComponent<shooter::NPCDamage>();
  // Shortened so that the two looks below, at 1.5 s and 2.5 s after the death, fall on either side
  // of it.
  health->droppedWeaponSeconds = 2;
  w.frame();
  health->ApplyDamage(500, shooter::BodyPart::Head, nullptr, {0, 0, 1});
  ASSERT_TRUE(health->dead);
  EXPECT_EQ(w.heard().deaths, (std::vector<std::pair<std::string, bool>>{{"Soldier", true}}));
  EXPECT_FALSE(shooter::NPCRegistry::of(w.engine()).contains(*soldier.getComponent<NPCBrain>()));
  health->ApplyDamage(50, shooter::BodyPart::Torso, nullptr);
  EXPECT_EQ(w.heard().deaths.size(), 1u) << "a corpse does not die twice";
  w.run(1.5);
  EXPECT_NE(w.engine().find("RiflePickup"), nullptr);
  w.run(1);
  EXPECT_EQ(w.engine().find("RiflePickup"), nullptr) << "the dropped weapon should be gone after its wait";
}

// The body falls once: a model with a "Death" clip lays itself down where the root stands upright
// (and its standing hit volumes go); a model without one has its root toppled by physics.
TEST(Death, TheBodyFallsByTheClipOrElseByPhysicsNeverBothAndItsMarkGoes) {
  struct Case {
    const char* model;
    bool fallsByClip;
  };
  for (const Case& c : {Case{"models/characters/soldier.glb", true}, Case{"models/props/crate.glb", false}}) {
    SCOPED_TRACE(c.model);
    ShooterWorld w;
    w.floor();
    engine::GameObject& soldier = w.spawn("shooter/Soldier", {0, 0, 0});
    auto* model = soldier.transform().find("Body")->gameObject().getComponent<engine::ModelRenderer>();
    // Swapped before the first frame and before the death, since the model's clips decide how the
    // body falls.
    model->model = w.engine().assets().load<engine::Model>(c.model);
    engine::GameObject& mark = w.engine().createObject("Marker");
    mark.transform().setParent(&soldier.transform());
    soldier.getComponent<shooter::NPCDamage>()->hideOnDeath.emplace_back(&mark);
    w.frame();
    soldier.getComponent<shooter::NPCDamage>()->ApplyDamage(500, shooter::BodyPart::Torso, nullptr, {0, 0, 1});
    w.run(1.5);
    EXPECT_FALSE(mark.activeSelf()) << "the mark of a living man stays over the corpse";
    if (c.fallsByClip) {
      EXPECT_EQ(model->clip, "Death");
      // The up vector's y is the cosine of the tilt: above 0.99 the root leans by less than about
      // 8 degrees, while the 0.8 asked of a toppled body means more than about 37.
      EXPECT_GT(soldier.transform().up().y, 0.99f) << "the root was toppled as well";
      EXPECT_NEAR(soldier.transform().position().y, 0, 0.01f);
      EXPECT_FALSE(soldier.transform().find("Torso")->gameObject().getComponent<engine::BoxCollider>()->enabled())
          << "an empty hit volume stands over the corpse";
    } else {
      EXPECT_LT(soldier.transform().up().y, 0.8f) << "the body did not fall over";
      // A kinematic body is not moved by forces, so it must have been released for physics to
      // topple it.
      EXPECT_FALSE(soldier.getComponent<engine::Rigidbody>()->isKinematic);
    }
  }
}

}  // namespace

namespace {

// Any number of components hear a death (the objectives, a kill streak, the waves alike); one that
// is gone hears no more.
TEST(Death, EveryListenerHearsItUntilItIsGone) {
  ShooterWorld w;
  w.floor();
  // The connection belongs to the behaviour added here, which is why destroying its object is
  // enough to end it without any explicit disconnect.
  auto listener = [&](const std::string& name, std::vector<std::string>& heard) -> engine::GameObject& {
    engine::GameObject& o = w.engine().createObject(name);
    shooter::Hooks::of(w.engine()).characterDied.connect(
        *o.addComponent<engine::Behaviour>(), [&heard](engine::GameObject& who, bool) { heard.push_back(who.name()); });
    return o;
  };
  std::vector<std::string> streak, waves;
  listener("KillStreak", streak);
  engine::GameObject& wavesObject = listener("Waves", waves);
  auto kill = [&](const std::string& name) {
    engine::GameObject& soldier = w.spawn("shooter/Soldier", {0, 0, 0});
    // Both soldiers come from one template, so a name of their own tells the two deaths apart in
    // the lists.
    soldier.setName(name);
    w.frame();
    soldier.getComponent<shooter::NPCDamage>()->ApplyDamage(500, shooter::BodyPart::Torso, nullptr);
  };
  kill("First");
  w.engine().destroy(wavesObject);
  // One frame passes before the next kill, so that a destruction put off until the end of a frame
  // is complete.
  w.frame();
  kill("Second");
  EXPECT_EQ(streak, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(waves, std::vector<std::string>{"First"});
}

}  // namespace
