// Walkthrough of level 8, the defence of the ridge post, played by the pilot (mission/Pilot.h):
// held through the three waves, with their misses whining off the steel plates and the kill streak
// on the HUD; lost by not shooting back, since the post cannot be left once the waves come.
#include <cmath>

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

// Walks the route onto the post as the pilot's follow does (a turn, then six frames forward),
// watching every frame for the one on which the post's trigger begins the defence (the touch
// joystick goes away, and the player is held where they stand); answers the time of that frame, or -1.
double walkOntoThePost(Pilot& p) {
  const engine::GameObject& joystick = p.object("TouchControls/Controls/Joystick");
  double began = -1;
  for (engine::Transform* waypoint : p.object("Level8/Routes/ToPost").transform().children()) {
    const Vec3 to = waypoint->position();
    auto away = [&] { const Vec3 at = p.object("Player").transform().position(); return std::hypot(to.x - at.x, to.z - at.z); };
    for (int step = 0; step < 200 && away() > 0.6f && !p.dead() && !p.held(); ++step) {
      p.aimAt({to.x, actorstest::eye(p).y, to.z});
      p.send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 1}});
      for (int frame = 0; frame < 6; ++frame) {
        p.frames(1);
        if (began < 0 && !joystick.activeSelf()) began = p.engine().time();
      }
    }
    p.send({{"cmd", "axis"}, {"axis", "Vertical"}, {"value", 0}});
    p.frames(2);
  }
  return began;
}

}  // namespace

TEST(Level8Walkthrough, HoldingThePostThroughTheWavesWins) {
  Pilot p(8);
  p.startMission();
  p.key("Alpha3");  // the assault rifle
  const double began = walkOntoThePost(p);
  ASSERT_GE(began, 0) << "the defence has begun";
  int bestStreak = 0;
  for (int step = 0; step < 50 * 8 && !p.mission().leveldone && !p.dead(); ++step) {
    fire(p, 0);  // measured bursts: the rifle's rounds must last the three waves
    for (int frame = 0; frame < 8 && !p.mission().leveldone; ++frame) p.frames(1);
    if (p.object("HUD/KillStreak").activeSelf())
      bestStreak = std::max(bestStreak, std::stoi(p.get("HUD/KillStreak/Count", "Text", "text").get<std::string>()));
  }
  ASSERT_FALSE(p.dead());
  ASSERT_TRUE(p.mission().leveldone);
  EXPECT_NEAR(p.engine().time() - began, 40, 0.5 / 60) << "5 + 3 × 10 + 5 s after the defence began";
  EXPECT_TRUE(p.object("TouchControls/Controls/Joystick").activeSelf());
  EXPECT_GE(bestStreak, 2) << "kills close together counted up on the HUD";
  EXPECT_GT(ricochets(p), 0) << "their misses whined off the plates";
  p.seconds(7.5);
  p.click("Overlay/EndLevelPanel/Continue");
  EXPECT_TRUE(p.untilResult(1).won);
}

// Once the defence begins the player cannot walk out of the post, whatever the input; one who
// tries and never shoots back is worn down where they stand.
TEST(Level8Walkthrough, TryingToLeaveThePostHoldsThePlayerAndNotShootingBackLoses) {
  Pilot p(8);
  p.startMission();
  p.follow("Level8/Routes/IntoTheOpen");
  const Vec3 post = p.spot("Level8/Routes/ToPost/Waypoint");
  const Vec3 at = p.object("Player").transform().position();
  EXPECT_LT(std::hypot(at.x - post.x, at.z - post.z), 1.5f) << "still in the post";
  for (int i = 0; i < 80 && !p.dead(); ++i) p.seconds(0.5);
  ASSERT_TRUE(p.dead());
  EXPECT_FALSE(p.mission().leveldone);
  const auto result = p.untilResult(4.5);
  EXPECT_TRUE(result.reached);
  EXPECT_TRUE(result.failed);
}
