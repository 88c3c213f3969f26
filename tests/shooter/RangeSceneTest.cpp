// The range sandbox loads and plays itself headless, the same way every time.
#include <gtest/gtest.h>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "demo/RangeDemoHooks.h"

namespace {

// Plays the whole range scene twice without a window and compares the two end states by hash. Each
// playRange call builds its own engine with the same seed and frame count, then copies the log's
// errors and the hook counters into a RangeRun, because the engine is gone when the call returns.
struct RangeRun {
  std::uint64_t hash = 0;
  std::string errors;
  int fireActions = 0, kills = 0, playerHits = 0, bulletCameraShots = 0, civilianHits = 0, launches = 0,
      healthPickups = 0;
};

RangeRun playRange(int frames) {
  engine::EngineOptions options;
  options.contentDir = TORVANE_CONTENT_DIR;
  options.dataDir = ::testing::TempDir();
  options.seed = 7;
  engine::Engine e(options);
  RangeRun run;
  const bool loaded = e.loadSceneNow("Range");
  if (loaded) e.runFrames(frames);
  // Gathered before the early return, so a scene that fails to load still hands back its reasons.
  for (const auto& line : e.log().lines())
    if (line.level == engine::LogLevel::Error) run.errors += line.text + "\n";
  if (!loaded) return run;
  run.hash = engine::hashSceneState(e);
  if (auto* heard = e.findObjectOfType<demo::RangeDemoHooks>()) {
    run.fireActions = heard->fireActions;
    run.kills = heard->kills;
    run.playerHits = heard->playerHits;
    run.bulletCameraShots = heard->bulletCameraShots;
    run.civilianHits = heard->civilianHits;
    run.launches = heard->projectilesLaunched;
    run.healthPickups = heard->healthPickups;
  }
  return run;
}

TEST(RangeScene, PlaysSixHundredFramesTheSameWayTwice) {
  const RangeRun first = playRange(600);
  // Stops here on any error, as the counts below would mean little after one.
  ASSERT_EQ(first.errors, "");
  // What the pilot and the soldiers did: every part of the framework had its turn.
  EXPECT_GT(first.fireActions, 8);
  EXPECT_GE(first.kills, 1);
  EXPECT_GE(first.playerHits, 1) << "the soldiers never fought back";
  EXPECT_EQ(first.bulletCameraShots, 1);
  EXPECT_EQ(first.civilianHits, 1) << "the barrels reach the bystander in the open, not the one behind the wall";
  EXPECT_EQ(first.launches, 2) << "an arrow and a grenade";
  EXPECT_EQ(first.healthPickups, 1);

  const RangeRun second = playRange(600);
  // The counters show that the scene really was played; an equal hash alone could come from two
  // runs in which nothing happened.
  EXPECT_EQ(first.hash, second.hash);
}

}  // namespace
