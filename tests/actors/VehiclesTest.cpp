// Vehicles, drones and the landing check on the gameplay scene: a vehicle driving to its waypoint
// and slowing as it arrives, destroyed by blasts once and counted once, drones circling and bobbing,
// and the landing check's two texts either side of its speed limit.
#include <cmath>

#include "ActorScene.h"
#include "actors/DroneBehaviour.h"
#include "actors/VehicleBehaviour.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Blast.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCRegistry.h"

using namespace actorstest;
using torvane::VehicleBehaviour;
using engine::Vec3;

namespace {

const Vec3 kPlayerStart{10, 0, 0};
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

VehicleBehaviour& vehicle(missiontest::MissionScene& s, const std::string& name) {
  return *s.object("Level1/" + name).getComponent<VehicleBehaviour>();
}

// A jeep at `at` facing `yaw`, driving to the waypoint at `to` (none when `to` is empty).
void addJeep(ActorScene& scene, const std::string& name, Vec3 at, float yaw, std::optional<Vec3> to) {
  Json overrides = {{"root", {{"name", name}}}};
  if (to) {
    scene.add(entry(name + "wp", name + "Waypoint", *to));
    overrides["root"]["components"] = {{"VehicleBehaviour", {{"wayPoint", name + "wp"}}}};
  }
  scene.add(copyOf(name, "actors/Jeep", at, yaw, overrides));
}

}  // namespace

// 13 m from its waypoint and facing it, it sets off at 10 m/s (the distance left beyond 3 m) and
// slows in proportion to what is left: it creeps up to 3 m short and stands there. (Each step takes
// a share of the gap, so a straight approach never quite closes it: the waypoint is only let go
// when a step reaches the 3 m.)
TEST(Vehicle, DrivesToItsWaypointSlowingAsItArrives) {
  ActorScene scene;
  addJeep(scene, "Jeep", {40, 0, 20}, 0, Vec3(40, 0, 33));
  auto& s = scene.start();
  VehicleBehaviour& jeep = vehicle(s, "Jeep");
  EXPECT_NEAR(jeep.speed, 10, 0.25) << "the first step";
  float last = jeep.speed;
  for (int i = 0; i < 6; ++i) {
    s.seconds(0.5);
    EXPECT_LT(jeep.speed, last);
    last = jeep.speed;
  }
  s.seconds(15);
  const Vec3 parked = s.object("Level1/Jeep").transform().position();
  EXPECT_NEAR(flatDistance(parked, {40, 0, 33}), 3, 0.01);
  EXPECT_GE(flatDistance(parked, {40, 0, 33}), 3.0f);
  s.seconds(2);
  EXPECT_LT(glm::length(s.object("Level1/Jeep").transform().position() - parked), 1e-3f) << "it stands there";
  EXPECT_LT(jeep.speed, 1e-3f);
}

// Not facing it, it drives along its own facing while it turns: a curve, not a straight line.
TEST(Vehicle, TurnsTowardsItsWaypointOnACurve) {
  ActorScene scene;
  addJeep(scene, "Jeep", {40, 0, 20}, 90, Vec3(40, 0, 45));
  auto& s = scene.start();
  engine::Transform& jeep = s.object("Level1/Jeep").transform();
  s.seconds(0.2);
  EXPECT_GT(jeep.position().x, 40.5f) << "it first carries on the way it faced";
  s.seconds(10);
  EXPECT_LT(flatDistance(jeep.position(), {40, 0, 45}), 3.2f);
  EXPECT_GT(glm::dot(jeep.forward(), Vec3(0, 0, 1)), 0.9f);
}

// A blast destroys it at once: its brain leaves the NPCs' registry, its wreck is left where it
// stood and the mission hears of a killed target by its name, once, even when two blasts reach it
// in one frame. A hit that leaves exactly 0 does not destroy it; gunfire does not touch it.
TEST(Vehicle, ABlastDestroysItAndItIsCountedOnce) {
  ActorScene scene;
  scene.objectives({"Convoy1", "Convoy1", "Convoy2"});
  addJeep(scene, "Convoy1", kPlayerStart + Vec3(0, 0, 25), 0, std::nullopt);
  addJeep(scene, "Convoy2", kPlayerStart + Vec3(12, 0, 25), 0, std::nullopt);
  scene.add(copyOf("gunner", "actors/Gunner", kPlayerStart + Vec3(0, 0, 45), 0,
                   {{"root", {{"components", {{"NPCBrain", {{"sightRange", 1}}}}}}}}));
  auto& s = scene.start();
  s.seconds(3.5);
  // The first jeep's brain: a gunner out of the blasts' reach.
  engine::GameObject& gunner = s.object("Level1/Gunner");
  vehicle(s, "Convoy1").ai.reset(gunner.getComponent<shooter::NPCBrain>());
  ASSERT_TRUE(shooter::NPCRegistry::of(s.engine()).contains(*gunner.getComponent<shooter::NPCBrain>()));

  const Vec3 at = s.object("Level1/Convoy1").transform().position();
  const engine::Quat facing = s.object("Level1/Convoy1").transform().rotation();
  shooter::detonate(s.engine(), at + Vec3(-2.5f, 0.6f, 0), shooter::BlastSettings{}, {}, nullptr);
  shooter::detonate(s.engine(), at + Vec3(2.5f, 0.6f, 0), shooter::BlastSettings{}, {}, nullptr);
  EXPECT_EQ(s.mission().level[0].objectives, (std::vector<std::string>{"Done", "Convoy1", "Convoy2"}));
  EXPECT_EQ(s.mission().score(), 0) << "a vehicle is no \"Enemy\": it pays nothing";
  EXPECT_FALSE(shooter::NPCRegistry::of(s.engine()).contains(*gunner.getComponent<shooter::NPCBrain>()));
  s.frames(1);
  EXPECT_EQ(s.engine().findByPath("Level1/Convoy1"), nullptr);
  int wrecks = 0;
  for (engine::GameObject* o : s.engine().objects())
    if (o->name() == "JeepWreck") {
      ++wrecks;
      EXPECT_EQ(o->transform().position(), at);
      EXPECT_GT(std::fabs(glm::dot(o->transform().rotation(), facing)), 1 - 1e-5f);
    }
  EXPECT_EQ(wrecks, 1);

  VehicleBehaviour& second = vehicle(s, "Convoy2");
  second.Damage(100);
  EXPECT_EQ(second.health, 0);
  s.frames(1);
  ASSERT_NE(s.engine().findByPath("Level1/Convoy2"), nullptr) << "at exactly 0 it still drives";
  second.Damage(1);
  s.frames(1);
  EXPECT_EQ(s.engine().findByPath("Level1/Convoy2"), nullptr);
  EXPECT_EQ(s.mission().level[0].objectives, (std::vector<std::string>{"Done", "Convoy1", "Done"}));
}

TEST(Vehicle, GunfireDoesNotHurtIt) {
  ActorScene scene;
  addJeep(scene, "Jeep", kPlayerStart + Vec3(0, 0, 8), 90, std::nullopt);
  auto& s = scene.start();
  s.seconds(3.5);
  auto& look = *s.object("Player/CameraRig").getComponent<shooter::LookController>();
  for (int shot = 0; shot < 4; ++shot) {
    look.LookAt(s.object("Level1/Jeep").transform().position() + Vec3(0, 0.8f, 0));
    s.frames(1);
    s.object("Player").getComponent<shooter::FPSPlayer>()->inventory()->currentWeaponBehaviour()->PullTrigger();
    s.frames(30);
  }
  EXPECT_GT(s.object("Player/CameraRig/Main Camera/Weapons/Pistol").getComponent<shooter::WeaponBehaviour>()->shotsFired, 0);
  EXPECT_EQ(vehicle(s, "Jeep").health, 100);
}

// Circling at rotateSpeed 5 (25 degrees a second) it comes round in 14.4 s, at one distance from
// its centre all the way; bobbing it swings over 2 × speed × |direction| about where it started
// without drifting; set to Waypoint it stays still.
TEST(Drone, CirclesBobsOrStays) {
  ActorScene scene;
  scene.add(entry("centre", "Centre", {30, 12, 30}));
  scene.add(copyOf("circler", "actors/Drone", {40, 12, 30}, 0,
                   {{"root", {{"name", "Circler"}, {"components", {{"DroneBehaviour", {{"rotateCenter", "centre"}}}}}}}}));
  scene.add(copyOf("bobber", "actors/Drone", {20, 10, 10}, 0,
                   {{"root", {{"name", "Bobber"}, {"components", {{"DroneBehaviour", {{"movement", "Oscillate"}, {"oscillateSpeed", 2}, {"oscillateDirection", {0, 0.5, 0}}}}}}}}}));
  scene.add(copyOf("hover", "actors/Drone", {25, 8, 5}, 0,
                   {{"root", {{"name", "Hover"}, {"components", {{"DroneBehaviour", {{"movement", "Waypoint"}}}}}}}}));
  auto& s = scene.start();
  engine::Transform& circler = s.object("Level1/Circler").transform();
  engine::Transform& bobber = s.object("Level1/Bobber").transform();
  const Vec3 start = circler.position();
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 1; frame <= 864; ++frame) {  // 14.4 s
    s.frames(1);
    EXPECT_NEAR(glm::length(circler.position() - Vec3(30, 12, 30)), 10, 1e-3) << frame;
    lowest = std::min(lowest, bobber.position().y);
    highest = std::max(highest, bobber.position().y);
    if (frame == 432) {
      EXPECT_LT(glm::length(circler.position() - (2.0f * Vec3(30, 12, 30) - start)), 0.01f) << "half way round";
    }
  }
  EXPECT_LT(glm::length(circler.position() - start), 0.02f) << "a full circle";
  EXPECT_NEAR(highest - lowest, 2 * 2 * 0.5f, 0.02);
  EXPECT_EQ(bobber.position().x, 20);
  EXPECT_EQ(s.object("Level1/Hover").transform().position(), Vec3(25, 8, 5));
  EXPECT_EQ(s.object("Level1/Hover").getComponent<torvane::DroneBehaviour>()->finalPosition, Vec3(25, 8, 55));
}

// A body that comes down on a platform below 4 m/s has landed safely, at 4 or more it has crashed;
// on anything else nothing is said.
TEST(LandingCheck, TheTwoTextsEitherSideOfTheSpeedLimit) {
  struct Case {
    float speed;
    const char* platformTag;
    const char* said;
  };
  for (const Case& k : {Case{3.9f, "Platform", "Landed safely"}, Case{4.0f, "Platform", "Crashed"},
                        Case{2.0f, "Untagged", nullptr}}) {
    SCOPED_TRACE(k.speed);
    ActorScene scene;
    Json pad = copyOf("pad", "props/LandingPad", {40, 0, 40}, 0, {{"root", {{"tag", k.platformTag}}}});
    scene.add(pad);
    scene.add(copyOf("drop", "actors/SupplyDrop", {40, 1, 40}, 0,
                     {{"root", {{"components", {{"Rigidbody", {{"drag", 0}, {"useGravity", false}}}}}}}}));
    auto& s = scene.start();
    s.object("Level1/SupplyDrop").getComponent<engine::Rigidbody>()->setVelocity({0, -k.speed, 0});
    s.seconds(1);
    const bool safe = s.logged("Landed safely"), crashed = s.logged("Crashed");
    EXPECT_EQ(safe, k.said && std::string(k.said) == "Landed safely");
    EXPECT_EQ(crashed, k.said && std::string(k.said) == "Crashed");
  }
}
