// The timed defence: the joystick goes away, the waves come on one after another, and the
// defence is reported won by time alone: 5 + 3 × 10 + 5 = 40 s after the start.
#include "ActorsScene.h"
#include "actors/EnemySpawner.h"
#include "actors/WaveSpawner.h"
#include "shooter/NPCBrain.h"
#include "shooter/PlayerMovement.h"

using namespace actorstest;
using torvane::WaveSpawner;

namespace {

struct Defence : ::testing::Test {
  Defence() {
    game.player().invulnerable = true;
    game.mission().level[0].objectives = {"Defense"};
    defence = game.object("Defence").addComponent<WaveSpawner>();
  }
  // Wave `i`: a spawner that spawns one rifleman on its first frame.
  void addWaves(int n) {
    for (int i = 0; i < n; ++i) {
      engine::GameObject& wave = game.object("Wave" + std::to_string(i));
      wave.setActive(false);
      auto* spawner = wave.addComponent<torvane::EnemySpawner>();
      spawner->spawnOnStart = true;
      spawner->enemyPrefabs = {game.engine().findTemplate("enemies/Rifleman")};
      spawner->enemyPositions.emplace_back(&game.object("Point", {i * 4.0f, 0, 25}).transform());
      defence->spawners.emplace_back(&wave);
    }
  }
  bool joystick() { return game.mission().controlJoystick->activeSelf(); }
  bool reported() { return game.mission().level[0].objectives[0] == "Done"; }
  int npcs() { return static_cast<int>(game.engine().findObjectsOfType<shooter::NPCBrain>().size()); }
  // Which wave is switched on ("-" for none).
  std::string waveOn() {
    for (std::size_t i = 0; i < defence->spawners.size(); ++i)
      if (defence->spawners[i]->activeSelf()) return std::to_string(i);
    return "-";
  }
  InPlay game;
  WaveSpawner* defence = nullptr;
};

}  // namespace

TEST_F(Defence, ThreeWavesOfTenSecondsAfterFiveAndTheDefenceIsHeldFiveAfterTheLast) {
  addWaves(3);
  game.s.frames(1);
  EXPECT_EQ(defence->maxEnemyWaves, 3);
  defence->StartWaveSpawner();
  EXPECT_FALSE(joystick()) << "the player can turn and shoot but not walk";
  // Sampled half a second after each step is due: the wave switched on, the NPCs made so far.
  struct Step {
    double at;
    std::string wave;
    int npcs;
  };
  const Step steps[] = {{4.5, "-", 0}, {5.5, "0", 1}, {14.5, "0", 1}, {15.5, "1", 2},
                        {25.5, "2", 3}, {34.5, "2", 3}, {35.5, "-", 3}, {39.5, "-", 3}};
  double now = 0;
  for (const Step& step : steps) {
    game.s.seconds(step.at - now);
    now = step.at;
    EXPECT_EQ(waveOn(), step.wave) << step.at;
    EXPECT_EQ(npcs(), step.npcs) << "the NPCs of a wave stay when it is switched off (" << step.at << ")";
    EXPECT_FALSE(reported()) << step.at;
    EXPECT_FALSE(joystick()) << step.at;
  }
  EXPECT_TRUE(game.s.logged("Should be successfull"));
  game.s.seconds(0.6);
  EXPECT_TRUE(reported()) << "40 s after the start, with its enemies still alive";
  EXPECT_TRUE(joystick());
  EXPECT_TRUE(game.mission().leveldone);
}

TEST_F(Defence, WithoutWavesItIsHeldTenSecondsAfterTheStart) {
  game.s.frames(1);
  defence->StartWaveSpawner();
  game.s.seconds(9.9);
  EXPECT_FALSE(reported());
  EXPECT_TRUE(game.s.logged("Should be successfull"));
  game.s.seconds(0.2);
  EXPECT_TRUE(reported());
}

// The post is held whatever moves the player: the keys, a gamepad stick or the touch joystick walk
// nowhere while the defence lasts, and walk again once it is won.
class DefenceInput : public Defence, public ::testing::WithParamInterface<std::string> {
 protected:
  void push(bool on) {
    engine::Input& input = game.engine().input();
    auto* movement = game.player().getComponent<shooter::PlayerMovement>();
    if (GetParam() == "keys") input.queueKey(engine::Key::W, on);
    if (GetParam() == "stick") input.setAnalogAxis("Vertical", on ? 1.0f : 0.0f);
    if (GetParam() == "joystick") movement->setMoveInput({0, on ? 1.0f : 0.0f});
  }
  float walked(double seconds) {
    const engine::Vec3 from = game.player().transform().position();
    game.s.seconds(seconds);
    const engine::Vec3 to = game.player().transform().position();
    return glm::length(engine::Vec2(to.x - from.x, to.z - from.z));
  }
};

TEST_P(DefenceInput, StopsTheWalkUntilTheDefenceIsHeld) {
  game.mission().level[0].objectives.push_back("Kill");  // the level goes on after the defence
  game.s.frames(1);
  defence->StartWaveSpawner();
  push(true);
  EXPECT_LT(walked(2), 0.01f) << "held in place";
  game.s.seconds(8.2);
  ASSERT_TRUE(reported());
  EXPECT_GT(walked(1), 1.0f) << "free to walk once the defence is held";
  push(false);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DefenceInput, ::testing::Values("keys", "stick", "joystick"));
