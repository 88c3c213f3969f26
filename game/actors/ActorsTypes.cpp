/*
 * Adds the component types of the actors folder to the registry it is handed, grouped by the part
 * they play in a level. It runs as one step of registerGameTypes and keeps no state. A new type
 * needs its header among the includes above as well as its line in the list.
 */
#include "GameTypes.h"

#include "actors/AnimalNPC.h"
#include "actors/ArcherProp.h"
#include "actors/ArcherTarget.h"
#include "actors/ArcherTargetParent.h"
#include "actors/ArcheryTargetBehaviour.h"
#include "actors/AttackIndicator.h"
#include "actors/BalloonBehaviour.h"
#include "actors/BalloonSpawner.h"
#include "actors/BodyPartIK.h"
#include "actors/BottleCatcher.h"
#include "actors/BottlesThrower.h"
#include "actors/CivilianAI.h"
#include "actors/CombatEvents.h"
#include "actors/DamageIndicator.h"
#include "actors/DroneBehaviour.h"
#include "actors/EnemyHealth.h"
#include "actors/EnemySpawner.h"
#include "actors/EntryTrigger.h"
#include "actors/EnvironmentNPC.h"
#include "actors/EnvironmentSetting.h"
#include "actors/KnockOutTarget.h"
#include "actors/LandObject.h"
#include "actors/MachineGunBehaviour.h"
#include "actors/NPCBehaviour1.h"
#include "actors/OpenFireEvent.h"
#include "actors/PlayerKillingSpree.h"
#include "actors/RicochetDetector.h"
#include "actors/ShotEvents.h"
#include "actors/SniperBehaviour.h"
#include "actors/SurvivalModeManager.h"
#include "actors/VehicleBehaviour.h"
#include "actors/WaveSpawner.h"
#include "actors/WindEffect.h"
#include "actors/WindPanel.h"
#include "engine/Reflection.h"

namespace torvane {

void registerActorsTypes(engine::TypeRegistry& registry) {
  // escort, ambient life and terrain
  registry.add<CivilianAI>();
  registry.add<NPCBehaviour1>();
  // Also the base class of AnimalNPC, which is listed in its own right just below.
  registry.add<EnvironmentNPC>();
  registry.add<AnimalNPC>();
  registry.add<BodyPartIK>();
  registry.add<EnvironmentSetting>();
  // hostile shooters and threat indicators
  registry.add<SniperBehaviour>();
  registry.add<MachineGunBehaviour>();
  registry.add<KnockOutTarget>();
  registry.add<AttackIndicator>();
  registry.add<OpenFireEvent>();
  registry.add<DamageIndicator>();
  // vehicles, drones and landing
  registry.add<VehicleBehaviour>();
  registry.add<EntryTrigger>();
  registry.add<DroneBehaviour>();
  registry.add<LandObject>();
  // survival, defence waves and the enemies' health bars
  registry.add<EnemySpawner>();
  registry.add<SurvivalModeManager>();
  registry.add<WaveSpawner>();
  registry.add<EnemyHealth>();
  registry.add<CombatEvents>();
  // range targets and launchers
  registry.add<ArcherTargetParent>();
  registry.add<ArcherTarget>();
  registry.add<ArcherProp>();
  registry.add<BottleCatcher>();
  // Despite the like name it does not derive from ArcherTargetParent: it offers the two score
  // operations only, with no hit sound or break effect.
  registry.add<ArcheryTargetBehaviour>();
  registry.add<ShotEvents>();
  registry.add<BalloonBehaviour>();
  // Works as a pair with BalloonBehaviour: the spawner looks for one in each copy it launches,
  // inactive children included, and hands it the lift.
  registry.add<BalloonSpawner>();
  registry.add<BottlesThrower>();
  // wind, ricochet and the kill streak
  registry.add<WindEffect>();
  registry.add<WindPanel>();
  registry.add<RicochetDetector>();
  registry.add<PlayerKillingSpree>();
}

}  // namespace torvane
