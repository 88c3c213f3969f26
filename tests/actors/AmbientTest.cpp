// Background life on the gameplay scene: the scripted extra's walk and its second animation, the
// wandering animal's phases and headings, and the terrain each level gets.
#include <cmath>

#include "ActorScene.h"
#include "actors/AnimalNPC.h"
#include "actors/NPCBehaviour1.h"
#include "engine/anim/Animator.h"

using namespace actorstest;
using engine::Vec3;

namespace {

const Vec3 kPlayerStart{10, 0, 0};
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// It waits its start delay, walks at 4 m/s facing its goal, and within a metre stops and waves;
// "movementX" stays as it was. One already within a metre waves as soon as the wait is over.
TEST(ScriptedExtra, WalksToItsGoalThenPlaysItsSecondAnimation) {
  struct Case {
    float away;
    float movementAfter;
  };
  for (const Case& k : {Case{0.8f, 0}, Case{9, 1}}) {
    SCOPED_TRACE(k.away);
    ActorScene scene;
    const Vec3 from = kPlayerStart + Vec3(-6, 0, 10);
    scene.add(entry("goal", "Goal", from + Vec3(0, 0, k.away)));
    scene.add(copyOf("extra", "actors/Villager", from, 90, {{"root", {{"components", {{"NPCBehaviour1", {{"moveTowardPoint", "goal"}}}}}}}}));
    auto& s = scene.start();
    engine::GameObject& extra = s.object("Level1/Villager");
    auto& script = *extra.getComponent<torvane::NPCBehaviour1>();
    auto& animator = *extra.getComponent<engine::Animator>();
    s.seconds(0.95);
    EXPECT_LT(flatDistance(extra.transform().position(), from), 1e-3f) << "still waiting";
    EXPECT_FALSE(script.move);
    if (k.away > 1) {
      s.seconds(1.05);  // one second of walking
      EXPECT_NEAR(flatDistance(extra.transform().position(), from), 4, 0.15);
      EXPECT_GT(glm::dot(extra.transform().forward(), Vec3(0, 0, 1)), 0.99f) << "it faces the goal";
      EXPECT_EQ(animator.GetFloat("movementX"), 1);
    }
    s.seconds(2);
    EXPECT_FALSE(script.move);
    EXPECT_LE(flatDistance(extra.transform().position(), s.object("Level1/Goal").transform().position()), 1.0f);
    EXPECT_TRUE(animator.currentState().isName("Wave"));
    EXPECT_EQ(animator.GetFloat("movementX"), k.movementAfter);
    const Vec3 stopped = extra.transform().position();
    s.seconds(2);
    EXPECT_EQ(extra.transform().position(), stopped) << "it walks once";
  }
}

// It walks from the first frame (its first change is due at game time 1, long past in a game that
// came through the menus: here the clock has just started, so it is due at once), then stands for
// 5 s, then walks for 5 s in a new direction drawn from one half of the compass, turning smoothly;
// kept level it stays within a degree of upright.
TEST(WanderingAnimal, WalksAndStandsByTurnsInNewDirections) {
  for (bool level : {true, false}) {
    SCOPED_TRACE(level ? "kept level" : "free pitch");
    ActorScene scene;
    scene.add(copyOf("goat", "actors/Goat", kPlayerStart + Vec3(0, 0, 15), 0,
                     {{"root", {{"components", {{"AnimalNPC", {{"ignoreYAxis", level}, {"next", 0}}}}}}}}));
    auto& s = scene.start();
    engine::GameObject& goat = s.object("Level1/Goat");
    auto& animal = *goat.getComponent<torvane::AnimalNPC>();
    auto& animator = *s.object("Level1/Goat/Model").getComponent<engine::Animator>();
    EXPECT_TRUE(animal.isWalk);
    std::vector<float> yaws;
    for (int phase = 0; phase < 4; ++phase) {
      SCOPED_TRACE(phase);
      const bool walking = phase % 2 == 0;
      EXPECT_EQ(animal.isWalk, walking);
      EXPECT_EQ(animator.GetFloat("movementX"), walking ? 1 : 0);
      const engine::Vec3 heading = engine::eulerFromQuat(animal.rot);
      if (walking) yaws.push_back(heading.y);
      EXPECT_GE(std::fmod(heading.y + 360, 360), 0);
      EXPECT_LT(std::fmod(heading.y + 360, 360), 180);
      if (level) {
        EXPECT_LT(std::fabs(heading.x), 1.01f);
      }
      const Vec3 before = goat.transform().position();
      s.seconds(4.9);
      const float moved = flatDistance(goat.transform().position(), before);
      if (walking && level) {
        EXPECT_NEAR(moved, 1.6f * 0.5f * 4.9f, 0.5f);
      }
      if (!walking) {
        EXPECT_LT(moved, 0.05f);
      }
      s.seconds(0.15);  // past the change, a frame later each phase
    }
    if (level) {
      EXPECT_LT(glm::length(goat.transform().rotation() * Vec3(0, 1, 0) - Vec3(0, 1, 0)), 0.03f);
    }
    ASSERT_EQ(yaws.size(), 2u);
  }
}

// Each campaign level shows the one terrain its entry names; the survival arena always the desert.
TEST(TerrainPerLevel, OnlyTheChosenTerrainIsOn) {
  using Mode = torvane::MainMenuu::GameMode;
  struct Case {
    int level;
    Mode mode;
    int shown;
  };
  const char* names[] = {"Town", "Desert", "Downtown", "Lake", "City"};
  for (const Case& k : {Case{3, Mode::Campaign, 3}, Case{1, Mode::Campaign, 0}, Case{3, Mode::Survival, 1}}) {
    SCOPED_TRACE(k.level);
    ActorScene scene;
    Json environments = Json::array();
    for (int i = 0; i < 5; ++i) {
      Json terrain = entry("terrain" + std::to_string(i), names[i], {0, 0, 0});
      terrain.erase("parent");
      terrain["active"] = i == 4;  // the scene may start with any of them on
      scene.add(terrain);
      environments.push_back({{"terrainPrefab", "terrain" + std::to_string(i)}});
    }
    Json levels = Json::array();
    for (const char* kind : {"Town", "Desert", "Lake", "Downtown", "City"}) levels.push_back({{"environmentNum", kind}});
    Json setting = entry("environment", "Environment", {0, 0, 0},
                         Json::array({{{"type", "EnvironmentSetting"}, {"fields", {{"environment", environments}, {"levelEnvironment", levels}}}}}));
    setting.erase("parent");
    scene.add(setting);
    auto& s = scene.startThroughMenus(k.level, k.mode);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.object(names[i]).activeSelf(), i == k.shown) << names[i];
  }
}
