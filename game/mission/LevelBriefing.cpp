/*
 * Fills the text beside it once, at start, with the arena's description or the chosen level's
 * briefing, so mode and level must be set by then. A level without a briefing leaves the text
 * empty.
 */
#include "mission/LevelBriefing.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "mission/GamePlay.h"
#include "mission/SceneChain.h"

namespace torvane {

void LevelBriefing::start() {
  const GamePlay& mission = *GamePlay::instance;
  const bool survival = MainMenuu::gameMode() == MainMenuu::GameMode::Survival;
  sibling<engine::Text>(*this).setText(survival ? mission.survivalMode.description
                                                : mission.briefingOf(LevelSelection::instance().CurrentLevel));
}

void LevelBriefing::reflect(engine::TypeBuilder<LevelBriefing>&) {}

TORVANE_DEFINE_TYPE(LevelBriefing)

}  // namespace torvane
