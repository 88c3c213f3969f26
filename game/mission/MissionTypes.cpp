/*
 * Adds the mission's component types to the registry that the caller passes in, one call for each
 * class.
 */
#include "GameTypes.h"

#include "engine/Component.h"
#include "mission/GamePlay.h"
#include "mission/GameOver.h"
#include "mission/BombTimer.h"
#include "mission/CampaignLevel.h"
#include "mission/CameraShake.h"
#include "mission/CombatFeedback.h"
#include "mission/DialogKeys.h"
#include "mission/KeyHint.h"
#include "mission/ResultPlacement.h"
#include "mission/ExtractionPoint.h"
#include "mission/ItemUnlockNotification.h"
#include "mission/LeaderBoard.h"
#include "mission/LevelAmmoSupply.h"
#include "mission/LevelWeapons.h"
#include "mission/ModelInventory.h"
#include "mission/PlayerTriggerEvents.h"
#include "mission/RewardBox.h"
#include "mission/RewardPopUp.h"
#include "mission/SurvivalArena.h"
#include "mission/TimerScript.h"
#include "mission/TriggerEvent.h"
#include "mission/UseButton.h"

namespace torvane {

// The calls follow the order of the includes above, which makes a type that has one but not the
// other easy to spot. Only behaviours are listed: plain records such as Levels and
// RewardBox::BoxBehaviour describe their fields through a RecordBuilder and are not added here.
// The template needs the class named, so a new entry takes both an include and a line.
void registerMissionTypes(engine::TypeRegistry& r) {
  r.add<GamePlay>();
  r.add<GameOver>();
  r.add<BombTimer>();
  r.add<CampaignLevel>();
  r.add<CameraShake>();
  r.add<CombatFeedback>();
  r.add<DialogKeys>();
  r.add<KeyHint>();
  r.add<ResultPlacement>();
  r.add<ExtractionPoint>();
  r.add<ItemUnlockNotification>();
  r.add<LeaderBoard>();
  r.add<LevelAmmoSupply>();
  r.add<LevelWeapons>();
  r.add<ModelInventory>();
  r.add<PlayerTriggerEvents>();
  r.add<RewardBox>();
  r.add<RewardPopUp>();
  r.add<SurvivalArena>();
  r.add<TimerScript>();
  r.add<TriggerEvent>();
  r.add<UseButton>();
}

}  // namespace torvane
