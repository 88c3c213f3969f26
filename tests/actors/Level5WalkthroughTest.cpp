// Walkthroughs of level 5 (content/levels/Level5.json), the convoy: won by taking the sniper and
// the machine gun out from beyond their sight, then setting off the fuel drums by the road as each
// vehicle passes; lost by letting the convoy through and by walking down into the open.
#include "engine/ui/Text.h"
#include "mission/Pilot.h"

using namespace missiontest;

namespace {

const std::vector<std::string> kConvoy = {"Level5/LeadJeep", "Level5/SupplyTruck", "Level5/RearJeep"};
const std::vector<std::string> kDrums = {"Level5/FuelDrums1", "Level5/FuelDrums2", "Level5/FuelDrums3"};

bool gone(Pilot& p, const std::string& path) { return p.engine().findByPath(path) == nullptr; }
bool insetShown(Pilot& p) { return p.object("HUD/AttackerInset").activeSelf(); }
bool gunKnockedOut(Pilot& p) { return p.objectives(5)[3] == "Done"; }

// A reload lowers the sight; a player raises it again before the next shot.
void keepAiming(Pilot& p) {
  const std::string pistol = "Player/CameraRig/Main Camera/Weapons/Pistol";
  if (!p.get(pistol, "WeaponBehaviour", "aiming").get<bool>() && !p.get(pistol, "WeaponBehaviour", "reloading").get<bool>())
    p.key("LeftAlt");
}

// Shoots through the sight at a fixed point until `done` says so, at most `maxShots` times.
template <class Done>
int shootAt(Pilot& p, Vec3 point, int maxShots, Done done) {
  int shots = 0;
  for (; shots < maxShots && !done(); ++shots) {
    keepAiming(p);
    p.aimAt(point);
    p.key("LeftControl");
    p.frames(13);
  }
  return shots;
}

// From the start, beyond the sniper's and the gunner's sight, through the sight: the sniper in his
// tower, then six hits on the machine gun.
void clearTheHeights(Pilot& p) {
  p.startMission(Opening::SkipShots);
  p.key("LeftAlt");
  p.shootDown("Level5/Sniper", 20);
  ASSERT_TRUE(p.get("Level5/Sniper", "NPCDamage", "dead").get<bool>());
  shootAt(p, p.spot("Level5/Routes/MachineGunSight"), 30, [&] { return gunKnockedOut(p); });
  ASSERT_TRUE(gunKnockedOut(p));
}

// Waits by the drums until the vehicle is near enough for their blast, then sets them off.
void blowUpAsItPasses(Pilot& p, const std::string& vehicle, const std::string& drums) {
  const Vec3 at = p.spot(drums) + Vec3(0, 0.5f, 0);
  p.aimAt(at);
  for (int frame = 0; frame < 60 * 40 && !gone(p, vehicle) && p.spot(vehicle).x < at.x - 3.5f; ++frame) p.frames(1);
  shootAt(p, at, 4, [&] { return gone(p, drums); });
  p.frames(5);
}

}  // namespace

TEST(Level5Walkthrough, TakingOutTheHeightsAndBlowingUpTheConvoyWins) {
  Pilot p(5);
  clearTheHeights(p);
  EXPECT_TRUE(gone(p, "Level5/MachineGunNest"));
  EXPECT_TRUE(p.object("MachineGunWreck").activeInHierarchy()) << "the wreck takes the nest's place";
  p.follow("Level5/Routes/ToOverlook");
  for (std::size_t k = 0; k < kConvoy.size(); ++k) {
    SCOPED_TRACE(kConvoy[k]);
    blowUpAsItPasses(p, kConvoy[k], kDrums[k]);
    EXPECT_TRUE(gone(p, kConvoy[k]));
    EXPECT_EQ(p.objectives(5)[k], "Done");
  }
  EXPECT_TRUE(p.mission().leveldone);
  EXPECT_FALSE(p.dead());
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level5Walkthrough, LettingTheConvoyThroughLoses) {
  Pilot p(5);
  clearTheHeights(p);
  p.follow("Level5/Routes/ToOverlook");
  for (int i = 0; i < 80 && !p.mission().levelfail && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.mission().levelfail);
  EXPECT_FALSE(p.dead());
  EXPECT_EQ(p.object("HUD/ObjectiveNotifier/Message").getComponent<engine::Text>()->text, "The convoy got through");
  const auto result = p.untilResult(9);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.won);
}

// At the overlook with the heights still manned, the first enemy to open fire is shown in the
// attacker camera's inset for 4 s; going on down into the open, the fire from the nest, the tower
// and the road's guards is more than a player can take.
TEST(Level5Walkthrough, WalkingIntoTheOpenLosesAndShowsWhoOpenedFire) {
  Pilot p(5);
  p.startMission(Opening::SkipShots);
  p.follow("Level5/Routes/ToOverlook");
  EXPECT_FALSE(insetShown(p));
  int frame = 0;
  for (; frame < 60 * 10 && !insetShown(p); ++frame) p.frames(1);
  ASSERT_TRUE(insetShown(p)) << "nobody opened fire";
  const double shownAt = p.engine().time();
  for (frame = 0; frame < 60 * 6 && insetShown(p); ++frame) p.frames(1);
  EXPECT_NEAR(p.engine().time() - shownAt, 4, 1.5 / 60);
  p.follow("Level5/Routes/IntoTheOpen");
  for (int i = 0; i < 60 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}
