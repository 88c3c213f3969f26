/*
 * Both the first frame and the trigger volume lead to `SpawnEnemy`, which places one NPC per spawn
 * point and then switches on the listed objects. Each NPC gets its orders right after it is
 * created.
 */
#include "actors/EnemySpawner.h"

#include "actors/RandomPick.h"
#include "actors/Spawning.h"
#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "shooter/NPCBrain.h"
#include "shooter/WaypointGroup.h"

namespace torvane {

void EnemySpawner::start() {
  if (spawnOnStart) SpawnEnemy();
}

// Only the first touch counts: the player's other colliders, or a second touch in the frame
// before the spawner goes, find it used.
void EnemySpawner::onTriggerEnter(engine::Collider& other) {
  if (triggered_ || !other.gameObject().compareTag("Player")) return;
  // Set at once because the destroyed spawner can still receive touches until the frame ends.
  triggered_ = true;
  SpawnEnemy();
  engine().destroy(gameObject());
}

void EnemySpawner::SpawnEnemy() {
  // A result, not a setting: the number of spawn points decides the batch size and overwrites any
  // value set before.
  amount = static_cast<int>(enemyPositions.size());
  for (const auto& point : enemyPositions) {
    // A missing point ends the batch here: earlier points already have their NPC, and
    // `enableEnemies` is not reached.
    if (!point) throw engine::NullReference("a spawn point of '" + gameObject().name() + "' is missing");
    spawnAt(*point);
  }
  for (const auto& object : enableEnemies)
    if (object) object->setActive(true);
}

void EnemySpawner::spawnAt(const engine::Transform& point) {
  const engine::Template& tmpl = pickOne(engine(), enemyPrefabs, "enemy templates");
  // Only the position of the spawn point is used, so turning the point does not turn the NPC.
  engine::GameObject& npc = instantiateKeepingRotation(engine(), tmpl, point.position());
  auto* brain = npc.getComponent<shooter::NPCBrain>();
  if (!brain) return;  // keeps its template's settings
  // Chasing wins when a route is set as well; with neither, the NPC gets no orders from here.
  if (followPlayer)
    brain->SetFollowPlayer(true);
  else if (wayPoint)
    brain->Patrol(wayPoint.get());
}

void EnemySpawner::reflect(engine::TypeBuilder<EnemySpawner>& t) {
  t.field("amount", &EnemySpawner::amount, engine::FieldUse::Both);
  t.field("spawnOnStart", &EnemySpawner::spawnOnStart);
  t.field("enemyPrefabs", &EnemySpawner::enemyPrefabs);
  t.field("enemyPositions", &EnemySpawner::enemyPositions);
  t.field("followPlayer", &EnemySpawner::followPlayer);
  t.field("wayPoint", &EnemySpawner::wayPoint);
  t.field("enableEnemies", &EnemySpawner::enableEnemies);
  t.op("SpawnEnemy", &EnemySpawner::SpawnEnemy);
}

TORVANE_DEFINE_TYPE(EnemySpawner)

}  // namespace torvane
