// The kill streak: shown from the first kill, counted up, hidden and started afresh when the
// window runs out without a kill; counted from the deaths of hostile NPCs through the scene event.
#include "ActorsScene.h"
#include "actors/CombatEvents.h"
#include "actors/PlayerKillingSpree.h"
#include "shooter/Hooks.h"

using namespace actorstest;
using torvane::PlayerKillingSpree;

namespace {

struct KillStreak : ::testing::Test {
  KillStreak() {
    streak = game.object("Streak").addComponent<PlayerKillingSpree>();
    streak->killCountUI.reset(&game.s.object("HUD/KillStreak"));
  }
  bool shown() { return game.s.shown("HUD/KillStreak"); }
  std::string count() { return game.s.textOf("HUD/KillStreak"); }
  // Kills at the given times (seconds from now); the counts read after each, and the time from the
  // first kill at which the streak was hidden.
  struct Run {
    std::vector<std::string> counts;
    double hiddenAt = -1;
  };
  Run kills(const std::vector<double>& at, double lookUntil) {
    Run run;
    int frame = 0;
    std::size_t next = 0;
    for (; frame <= static_cast<int>(lookUntil * 60); ++frame) {
      const double t = frame / 60.0;
      while (next < at.size() && at[next] <= t + 1e-9) {
        streak->Kill();
        run.counts.push_back(shown() ? count() : "hidden");
        ++next;
      }
      if (run.hiddenAt < 0 && next == at.size() && !shown()) run.hiddenAt = t;
      game.s.frames(1);
    }
    return run;
  }
  InPlay game;
  PlayerKillingSpree* streak = nullptr;
};

}  // namespace

TEST_F(KillStreak, OneKillShowsOneForTheWindowThenTheCountIsGone) {
  Run run = kills({0}, 7);
  EXPECT_EQ(run.counts, std::vector<std::string>{"1"});
  EXPECT_NEAR(run.hiddenAt, 5, 0.05);
  EXPECT_EQ(streak->killSpreeCount, 0);
  EXPECT_TRUE(streak->allowKillCount);
}

// Each kill inside the window sets it back to 5, which the next one-second step takes to 4: the
// count goes between 5 and 6 seconds after the last kill.
TEST_F(KillStreak, KillsInsideTheWindowCountUpAndKeepItOpen) {
  Run run = kills({0, 2.5, 5.5}, 13);
  EXPECT_EQ(run.counts, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NEAR(run.hiddenAt, 11, 0.05);
}

TEST_F(KillStreak, AKillAfterTheWindowStartsAgainFromOne) {
  Run run = kills({0, 6}, 12);
  EXPECT_EQ(run.counts, (std::vector<std::string>{"1", "1"}));
  EXPECT_NEAR(run.hiddenAt, 11, 0.05);
}

TEST_F(KillStreak, TheDeathsOfHostileNpcsCountThroughTheSceneEvent) {
  auto* events = game.object("Combat").addComponent<torvane::CombatEvents>();
  events->onEnemyKilled.add({engine::Ref<engine::GameObject>(&streak->gameObject()), "PlayerKillingSpree", "Kill", {}});
  shooter::Hooks& hooks = shooter::Hooks::of(game.engine());
  engine::GameObject& enemy = game.object("Raider");
  enemy.setTag("Enemy");
  engine::GameObject& dog = game.object("Dog");
  hooks.characterDied.emit(enemy, false);
  hooks.characterDied.emit(dog, false);  // not hostile: no kill of the streak
  hooks.characterDied.emit(enemy, true);
  EXPECT_EQ(count(), "2");
}
