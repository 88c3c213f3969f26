#pragma once
// Puts hostile NPCs in the level: one at each spawn point, each from a template picked at random,
// told to chase the player or to walk a patrol route. It spawns on its first frame (when
// `spawnOnStart` is set), when the player walks into its trigger volume (once; the spawner then
// goes), or whenever another component asks.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace shooter {
class WaypointGroup;
}

namespace torvane {

class EnemySpawner : public engine::Behaviour {
  TORVANE_COMPONENT(EnemySpawner, engine::Behaviour)
 public:
  int amount = 2;  // NPCs of the last batch
  bool spawnOnStart = false;
  std::vector<std::shared_ptr<const engine::Template>> enemyPrefabs;
  std::vector<engine::Ref<engine::Transform>> enemyPositions;  // one NPC each
  bool followPlayer = true;
  engine::Ref<shooter::WaypointGroup> wayPoint;  // the route when they do not chase
  std::vector<engine::Ref<engine::GameObject>> enableEnemies;  // switched on at every spawn

  void SpawnEnemy();

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<EnemySpawner>& t);

 private:
  void spawnAt(const engine::Transform& point);
  bool triggered_ = false;  // the player walked in; the spawner goes at the end of the frame
};

}  // namespace torvane
