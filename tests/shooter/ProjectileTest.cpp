// Arrows: flight under gravity, drift with a held wind, sticking into what they hit; the bow hands
// its wind to each arrow it looses.
#include "ShooterWorld.h"
#include "shooter/FPSPlayer.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/Projectile.h"
#include "shooter/WeaponBehaviour.h"
#include "demo/WindHolderDemo.h"

using namespace shootertest;
using engine::Vec3;

namespace {

// Looses arrows straight from the template or through the bow and follows them frame by frame.
// Wind is tested by comparing two arrows with the same launch, so gravity cancels out and the gap
// between them is the drift alone. An arrow is launched first and given its wind afterwards; the
// bow does both itself, taking the wind from the holder on its object.
shooter::Projectile& loose(ShooterWorld& w, Vec3 at, Vec3 velocity) {
  auto* arrow = w.spawn("shooter/Arrow", at).getComponent<shooter::Projectile>();
  arrow->launch(velocity, nullptr, 10, 6);
  return *arrow;
}

struct WindCase {
  Vec3 direction;
  float strength;
};

class WindDrift : public ::testing::TestWithParam<WindCase> {};

// Two arrows loosed alike, one in the wind: they part by exactly d × f per second of flight, and
// the windy one still points along its physical flight.
TEST_P(WindDrift, MovesTheArrowByDirectionTimesStrengthPerSecond) {
  const WindCase& c = GetParam();
  ShooterWorld w;
  // Mostly forwards with a slight climb, so that within the 1.5 s of flight the arrow passes its
  // peak and points down.
  const Vec3 launch{0, 4, 25};
  shooter::Projectile& calm = loose(w, {-10, 60, 0}, launch);
  shooter::Projectile& windy = loose(w, {10, 60, 0}, launch);
  windy.SetWind(c.direction, c.strength);
  const int frames = 90;
  for (int i = 0; i < frames; ++i) w.frame();

  ASSERT_TRUE(windy.flying);
  const float seconds = frames / 60.0f;
  // The arrows start 20 m apart in x, which is taken off to leave the drift.
  const Vec3 parted = windy.transform().position() - calm.transform().position() - Vec3(20, 0, 0);
  // For direction (-0.6, 0, 0.8) at strength 1.5 over 1.5 s this comes to (-1.35, 0, 1.8) metres.
  const Vec3 expected = c.direction * c.strength * seconds;
  EXPECT_NEAR(parted.x, expected.x, 1e-3);
  EXPECT_NEAR(parted.y, expected.y, 1e-3);
  EXPECT_NEAR(parted.z, expected.z, 1e-3);
  const Vec3 calmNose = calm.transform().forward(), windyNose = windy.transform().forward();
  EXPECT_NEAR(glm::dot(calmNose, windyNose), 1, 1e-4) << "the nose turned into the wind";
  EXPECT_LT(calmNose.y, 0.0f) << "the arrow should be coming down by now, nose first";
}

// The last direction has length 2 and is not normalised: at strength 0.5 it drifts by 1 m per
// second.
INSTANTIATE_TEST_SUITE_P(Winds, WindDrift,
                         ::testing::Values(WindCase{{1, 0, 0}, 2}, WindCase{{0, 0, -0.5f}, 3},
                                           WindCase{{-0.6f, 0, 0.8f}, 1.5f}, WindCase{{2, 0, 0}, 0.5f}));

TEST(Arrow, SticksIntoWhatItHitsIsRetaggedUsableAndStopsDrifting) {
  ShooterWorld w;
  engine::GameObject& wall = w.wall({0, 2, 12}, {6, 4, 0.4f}, "Butt");
  w.frame();
  shooter::Projectile& arrow = loose(w, {0, 2, 0}, {0, 0, 30});
  arrow.SetWind({1, 0, 0}, 1);
  w.run(1);
  ASSERT_TRUE(arrow.stuck);
  EXPECT_FALSE(arrow.flying);
  EXPECT_EQ(arrow.gameObject().tag(), "Usable");
  EXPECT_EQ(arrow.transform().parent(), &wall.transform());
  // The position is the arrow's middle, so half its length leads to the nose.
  const Vec3 nose = arrow.transform().position() + arrow.transform().forward() * (arrow.length * 0.5f);
  // The wall is 0.4 m thick around z = 12, which puts its near face at 11.8; the nose goes in by
  // stickDepth from there.
  EXPECT_NEAR(nose.z, 12 - 0.2f + arrow.stickDepth, 0.05) << "the nose should sit just inside the near face";
  const Vec3 stuckAt = arrow.transform().position();
  // The wind is still set, so an arrow that kept drifting would have moved by now.
  w.run(0.5);
  EXPECT_EQ(arrow.transform().position(), stuckAt);
}

TEST(Bow, WritesItsWindIntoTheHolderAndHandsItToEachArrow) {
  ShooterWorld w;
  w.floor();
  auto* inventory = w.spawn("shooter/Player", {0, 0, 0}).getComponentInChildren<shooter::PlayerWeapons>(true);
  inventory->DrawWeapon(6);
  shooter::WeaponBehaviour* bow = inventory->currentWeaponBehaviour();
  ASSERT_EQ(bow->fireMode, shooter::FireMode::Projectile);
  // Added before SetWind, which writes the direction into the holder; the strength comes from the
  // holder's own force.
  auto* holder = bow->gameObject().addComponent<demo::WindHolderDemo>();
  holder->force = 1.5f;
  inventory->SetWind({0, 0, 1});
  EXPECT_EQ(holder->windDirection, Vec3(0, 0, 1));

  // Read before the shot, as both signals are expected to report the reserve as it stood then.
  const int reserve = bow->ammo;
  ASSERT_TRUE(bow->PullTrigger());
  EXPECT_EQ(w.heard().launches, std::vector<int>{reserve});
  EXPECT_EQ(w.heard().reserves, std::vector<int>{reserve});
  auto* arrow = w.engine().findObjectOfType<shooter::Projectile>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->hasWind);
  EXPECT_EQ(arrow->windDirection, Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(arrow->windStrength, holder->force);
}

}  // namespace
