// Wind: the HUD panel's arrows and strength text, the level's wind given at the level start to the
// player's weapons and the panel, and arrows loosed in it drifting by d × f a second.
// Ricochet: at most one whine a second per surface.
#include "ActorsScene.h"
#include "actors/RicochetDetector.h"
#include "actors/WindEffect.h"
#include "actors/WindPanel.h"
#include "engine/audio/AudioSource.h"
#include "shooter/Ballistics.h"
#include "shooter/Projectile.h"

using namespace actorstest;

namespace {

// Each name is a child object of HUD/WindPanel. The order matters: arrowsShown reports in it, so
// an expected list of several arrows must follow it, Right before DownLeft.
const char* kArrows[] = {"Left", "Right", "UpperLeft", "DownLeft", "UpperRight", "DownRight"};

struct PanelCase {
  Vec3 wind;
  const char* arrow;  // none: no arrow
  const char* text;
};

// Reads each arrow's own switch, so an arrow counts even while the panel above it is hidden.
// Callers compare the whole list, so an arrow too many fails as surely as a missing one.
std::vector<std::string> arrowsShown(MissionScene& s) {
  std::vector<std::string> out;
  for (const char* arrow : kArrows)
    if (s.object(std::string("HUD/WindPanel/") + arrow).activeSelf()) out.push_back(arrow);
  return out;
}

// The gameplay scene with level 2 of the fixture blowing `wind`.
Json windyLevel(Vec3 wind) {
  Json scene = missiontest::fixtureScene();
  missiontest::missionFields(scene)["debuglevel"] = 2;
  // Levels count from 1 and the list from 0: entry 1 is the level 2 chosen above. Change both
  // together, or the wind lands on a level that is not played.
  missiontest::missionFields(scene)["level"][1]["windDirection"] = {wind.x, wind.y, wind.z};
  return scene;
}

}  // namespace

TEST(WindPanel, ShowsOneArrowForTheDirectionAndTheStrengthWithoutItsSign) {
  // The strength is the size of x, or of y when x is 0: {4, -2, 0} reads 4 and {0, -4, 0} also
  // reads 4. z counts for nothing, so {0, 0, 9} reads 0. An arrow needs a sideways part, which is
  // why the last two cases show none.
  const PanelCase cases[] = {
      {{2, 0, 0}, "Right", " x 2"},          {{-3.5f, 0, 7}, "Left", " x 3.5"},
      {{-1, 2, 0}, "UpperLeft", " x 1"},     {{-0.5f, -1, 0}, "DownLeft", " x 0.5"},
      {{1.25f, 3, 0}, "UpperRight", " x 1.25"}, {{4, -2, 0}, "DownRight", " x 4"},
      {{0, -4, 0}, nullptr, " x 4"},         {{0, 0, 9}, nullptr, " x 0"},
  };
  for (const PanelCase& c : cases) {
    // A new scene for each case, because arrows lit by one call stay lit through the next and
    // would show up in the following case's list.
    MissionScene s;
    s.load();
    s.frames(1);
    s.object("HUD/WindPanel").getComponent<torvane::WindPanel>()->ShowWindDirection(c.wind);
    EXPECT_EQ(arrowsShown(s), c.arrow ? std::vector<std::string>{c.arrow} : std::vector<std::string>{}) << c.text;
    EXPECT_EQ(s.textOf("HUD/WindPanel/Text"), c.text);
  }
}

TEST(WindPanel, ArrowsShownByAnEarlierWindStayOn) {
  MissionScene s;
  s.load();
  auto& panel = *s.object("HUD/WindPanel").getComponent<torvane::WindPanel>();
  panel.ShowWindDirection({1, 0, 0});
  panel.ShowWindDirection({-1, -1, 0});
  EXPECT_EQ(arrowsShown(s), (std::vector<std::string>{"Right", "DownLeft"}));
  EXPECT_EQ(s.textOf("HUD/WindPanel/Text"), " x 1");
}

TEST(LevelWind, TheLevelStartGivesTheEntrysWindToTheBowAndThePanel) {
  InPlay game(windyLevel({-1.5f, 0, 0}));
  auto* bowWind = game.s.object("Player/CameraRig/Main Camera/Weapons/Bow").getComponent<torvane::WindEffect>();
  ASSERT_NE(bowWind, nullptr) << "the player's bow holds a wind";
  EXPECT_EQ(bowWind->windDirection, Vec3(-1.5f, 0, 0));
  EXPECT_EQ(bowWind->force, torvane::WindEffect::kStandardForce);
  EXPECT_EQ(game.s.object("Player/CameraRig/Main Camera/Weapons/Pistol").getComponent<torvane::WindEffect>(), nullptr)
      << "shots resolved by a ray have no flight to drift";
  EXPECT_TRUE(game.s.shown("HUD/WindPanel"));
  EXPECT_EQ(arrowsShown(game.s), std::vector<std::string>{"Left"});
  EXPECT_EQ(game.s.textOf("HUD/WindPanel/Text"), " x 1.5");

  InPlay calm;
  EXPECT_FALSE(calm.s.shown("HUD/WindPanel")) << "a level without wind shows no panel";
  EXPECT_EQ(calm.s.object("Player/CameraRig/Main Camera/Weapons/Bow").getComponent<torvane::WindEffect>(), nullptr);
}

// Two arrows loosed alike from the bow, one under the level's wind: they part by d × f for every
// second of flight, whatever the strength the bow gives.
TEST(LevelWind, ArrowsLoosedInItDriftByDirectionTimesStrengthASecond) {
  for (float strength : {1.0f, 2.5f}) {
    const Vec3 wind{1.2f, 0, -0.4f};
    InPlay game(windyLevel(wind));
    shooter::WeaponBehaviour& bow = game.draw(6);
    // Set before the shot, so that the arrow is loosed with this strength.
    bow.getComponent<torvane::WindEffect>()->force = strength;
    game.shootAt({0, 60, 100});  // high, so that it flies long before it comes down
    auto* windy = game.engine().findObjectsOfType<shooter::Projectile>().front();
    // The calm arrow is copied from the template and launched directly instead of by the bow, so
    // it gets no wind. It takes the windy arrow's present velocity, so gravity bends both paths
    // alike and cancels out in the difference.
    engine::GameObject& calm = game.copy("shooter/Arrow", windy->transform().position() + Vec3(5, 0, 0));
    calm.getComponent<shooter::Projectile>()->launch(windy->gameObject().getComponent<engine::Rigidbody>()->velocity(),
                                                    &game.player().gameObject(), 10, 6);
    // Taken after both are launched, so the 5 m between them is not counted as drift.
    const Vec3 apart = windy->transform().position() - calm.transform().position();
    game.s.seconds(1.5);
    // An arrow that had already come down would no longer drift, and the comparison below would
    // mean nothing.
    ASSERT_TRUE(windy->flying);
    const Vec3 drift = windy->transform().position() - calm.transform().position() - apart;
    // At strength 2.5 that is 1.2 × 2.5 × 1.5 = 4.5 along x and -1.5 along z; y stays 0.
    const Vec3 expected = wind * strength * 1.5f;
    EXPECT_NEAR(drift.x, expected.x, 0.02) << strength;
    EXPECT_NEAR(drift.y, expected.y, 0.02) << strength;
    EXPECT_NEAR(drift.z, expected.z, 0.02) << strength;
  }
}

namespace {

struct Ricochets : ::testing::Test {
  engine::GameObject& plate(const std::string& name, float x) {
    engine::GameObject& o = game.box(name, {x, 1, 10}, {2, 2, 0.2f});
    o.setTag("Ricochet");
    o.addComponent<engine::AudioSource>();
    auto* detector = o.addComponent<torvane::RicochetDetector>();
    detector->sounds = {game.engine().assets().load<engine::AudioClip>("audio/world/ricochet.wav")};
    return o;
  }
  // An NPC's shot straight down +z at height 1 from x.
  void npcShot(float x) {
    auto hit = shooter::castShot(game.engine(), {x, 1, 0}, {0, 0, 1}, 50, nullptr);
    // A failed assertion leaves only this helper, not the test that called it, but it does keep
    // the empty hit from being read below.
    ASSERT_TRUE(hit);
    shooter::Shot shot;
    shot.source = shooter::ShotSource::Npc;
    shooter::applyHit(game.engine(), *hit, {0, 0, 1}, shot);
  }
  int whines() { return game.plays("ricochet"); }
  InPlay game;
};

}  // namespace

TEST_F(Ricochets, FiveShotsInASecondWhineOnceAndOneAfterTheQuietSecondWhinesAgain) {
  plate("Plate", 0);
  game.s.frames(2);
  // The shots fall at about 0, 0.18, 0.36, 0.54 and 0.72 s, all within a second of the first.
  for (int i = 0; i < 5; ++i) {
    npcShot(0);
    game.s.seconds(0.18);
  }
  EXPECT_EQ(whines(), 1);
  // Brings the clock to 1.5 s after the first shot but only 0.78 s after the fifth, so the second
  // whine also shows that silenced hits do not start the quiet second again.
  game.s.seconds(1.5 - 5 * 0.18);
  npcShot(0);
  EXPECT_EQ(whines(), 2);
}

TEST_F(Ricochets, TwoSurfacesHitInOneFrameEachWhine) {
  plate("West", -3);
  plate("East", 3);
  game.s.frames(2);
  npcShot(-3);
  npcShot(3);
  // A second hit on East in the same frame stays silent: the limit is kept per plate, giving two
  // whines from three shots.
  npcShot(3);
  EXPECT_EQ(whines(), 2);
}
