#include "GameTypes.h"

#include "actors/ArcherProp.h"
#include "actors/ArcherTarget.h"
#include "actors/ArcherTargetParent.h"
#include "actors/ArcheryTargetBehaviour.h"
#include "actors/BalloonBehaviour.h"
#include "actors/BalloonSpawner.h"
#include "actors/BottleCatcher.h"
#include "actors/BottlesThrower.h"
#include "actors/CombatEvents.h"
#include "actors/EnemyHealth.h"
#include "actors/EnemySpawner.h"
#include "actors/PlayerKillingSpree.h"
#include "actors/RicochetDetector.h"
#include "actors/ShotEvents.h"
#include "actors/SurvivalModeManager.h"
#include "actors/WaveSpawner.h"
#include "actors/WindEffect.h"
#include "actors/WindPanel.h"
#include "engine/Component.h"

namespace torvane {

void registerActorsTypes(engine::TypeRegistry& r) {
  // Survival, defence waves and the enemies' health bars; range targets and launchers; wind,
  // ricochet and the kill streak.
  r.add<EnemySpawner>();
  r.add<SurvivalModeManager>();
  r.add<WaveSpawner>();
  r.add<EnemyHealth>();
  r.add<CombatEvents>();
  r.add<ArcherTargetParent>();
  r.add<ArcherTarget>();
  r.add<ArcherProp>();
  r.add<BottleCatcher>();
  r.add<ArcheryTargetBehaviour>();
  r.add<ShotEvents>();
  r.add<BalloonBehaviour>();
  r.add<BalloonSpawner>();
  r.add<BottlesThrower>();
  r.add<WindEffect>();
  r.add<WindPanel>();
  r.add<RicochetDetector>();
  r.add<PlayerKillingSpree>();
}

}  // namespace torvane
