/*
 * Ties a list of shots to its level by looking up the hierarchy for a CampaignLevel, whose number
 * is read at each call.
 */
#include "story/LevelCutscene.h"

#include "engine/Engine.h"
#include "mission/CampaignLevel.h"

namespace torvane {

int LevelCutscene::levelNumber() const {
  const auto* file = gameObject().getComponentInParent<CampaignLevel>();
  return file ? file->number : 0;
}

void LevelCutscene::reflect(engine::TypeBuilder<LevelCutscene>& t) { t.field("cutscenes", &LevelCutscene::cutscenes); }

TORVANE_DEFINE_TYPE(LevelCutscene)

}  // namespace torvane
