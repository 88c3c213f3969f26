// Walkthrough of level 8, the defence of the ridge post, played by the pilot (mission/Pilot.h):
// held through the three waves, with their misses whining off the steel plates and the kill streak
// on the HUD; lost by leaving the post's cover.
#include "engine/audio/AudioSystem.h"
#include "Skirmish.h"

using missiontest::Pilot;
using engine::Vec3;

namespace {

using actorstest::fire;

int ricochets(Pilot& p) {
  int n = 0;
  for (const char* clip : {"ricochet", "ricochet2", "ricochet3"})
    n += static_cast<int>(engine::AudioSystem::of(p.engine()).recordsOf(clip).size());
  return n;
}

}  // namespace

TEST(Level8Walkthrough, HoldingThePostThroughTheWavesWins) {
  Pilot p(8);
  p.startMission();
  p.key("Alpha3");  // the assault rifle
  p.follow("Level8/Routes/ToPost");
  EXPECT_FALSE(p.object("TouchControls/Controls/Joystick").activeSelf()) << "the defence has begun";
  // The defence's clock is read from the first wave coming on (5 s after the entry into the post),
  // not from where the walk in happened to stop.
  double firstWave = -1;
  int bestStreak = 0;
  for (int step = 0; step < 50 * 10 && !p.mission().leveldone && !p.dead(); ++step) {
    fire(p);
    if (firstWave < 0 && p.object("Level8/WaveNorth").activeSelf()) firstWave = p.engine().time();
    if (p.object("HUD/KillStreak").activeSelf())
      bestStreak = std::max(bestStreak, std::stoi(p.get("HUD/KillStreak/Count", "Text", "text").get<std::string>()));
  }
  ASSERT_FALSE(p.dead());
  ASSERT_TRUE(p.mission().leveldone);
  ASSERT_GE(firstWave, 0) << "the first wave never came";
  EXPECT_NEAR(p.engine().time() - firstWave, 35, 0.2) << "3 × 10 + 5 s after the first wave came";
  EXPECT_TRUE(p.object("TouchControls/Controls/Joystick").activeSelf());
  EXPECT_GE(bestStreak, 2) << "kills close together counted up on the HUD";
  EXPECT_GT(ricochets(p), 0) << "their misses whined off the plates";
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

TEST(Level8Walkthrough, LeavingTheCoverOfThePostLoses) {
  Pilot p(8);
  p.startMission();
  p.follow("Level8/Routes/IntoTheOpen");
  for (int i = 0; i < 80 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}
