#pragma once
// Chooses the terrain of the level being played: every campaign level names one of the gameplay
// scene's terrains, the survival arena always has the desert.
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace torvane {

class EnvironmentSetting : public engine::Behaviour {
  TORVANE_COMPONENT(EnvironmentSetting, engine::Behaviour)
 public:
  // One terrain of the gameplay scene.
  struct Environment {
    engine::Ref<engine::GameObject> terrainPrefab;
    static void reflect(engine::RecordBuilder<Environment>& r);
  };
  // Which terrain a campaign level has; the value indexes `environment`.
  struct LevelEnvironment {
    enum class EnvironmentNum : std::int32_t { Town = 0, Desert = 1, Downtown = 2, Lake = 3, City = 4 };
    EnvironmentNum environmentNum = EnvironmentNum::Town;
    static void reflect(engine::RecordBuilder<LevelEnvironment>& r);
  };

  static constexpr auto kSurvivalEnvironment = LevelEnvironment::EnvironmentNum::Desert;

  std::vector<Environment> environment;
  std::vector<LevelEnvironment> levelEnvironment;  // one per campaign level, in level order

  // Switches every terrain off, then the one at `index` on.
  void SetEnvironment(int index);

  void start() override;
  static void reflect(engine::TypeBuilder<EnvironmentSetting>& t);
};

}  // namespace torvane

TORVANE_ENUM(torvane::EnvironmentSetting::LevelEnvironment::EnvironmentNum,
             {torvane::EnvironmentSetting::LevelEnvironment::EnvironmentNum::Town, "Town"},
             {torvane::EnvironmentSetting::LevelEnvironment::EnvironmentNum::Desert, "Desert"},
             {torvane::EnvironmentSetting::LevelEnvironment::EnvironmentNum::Downtown, "Downtown"},
             {torvane::EnvironmentSetting::LevelEnvironment::EnvironmentNum::Lake, "Lake"},
             {torvane::EnvironmentSetting::LevelEnvironment::EnvironmentNum::City, "City"})
