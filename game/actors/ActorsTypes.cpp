#include "GameTypes.h"

#include "actors/AnimalNPC.h"
#include "actors/AttackIndicator.h"
#include "actors/BodyPartIK.h"
#include "actors/CivilianAI.h"
#include "actors/DamageIndicator.h"
#include "actors/DroneBehaviour.h"
#include "actors/EntryTrigger.h"
#include "actors/EnvironmentNPC.h"
#include "actors/EnvironmentSetting.h"
#include "actors/KnockOutTarget.h"
#include "actors/LandObject.h"
#include "actors/MachineGunBehaviour.h"
#include "actors/NPCBehaviour1.h"
#include "actors/OpenFireEvent.h"
#include "actors/SniperBehaviour.h"
#include "actors/VehicleBehaviour.h"
#include "engine/Reflection.h"

namespace torvane {

void registerActorsTypes(engine::TypeRegistry& registry) {
  // escort, ambient life and terrain
  registry.add<CivilianAI>();
  registry.add<NPCBehaviour1>();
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
}

}  // namespace torvane
