#pragma once
// In a level file: the shots of the level's level-start cutscene, next to the objects they film.
// The cutscene runner takes each level file's shots as that level's list (level n, entry n − 1),
// the level's number coming from the file's CampaignLevel.
#include <vector>

#include "engine/Component.h"
#include "story/CutsceneManager.h"

namespace torvane {

class LevelCutscene : public engine::Behaviour {
  TORVANE_COMPONENT(LevelCutscene, engine::Behaviour)
 public:
  std::vector<CutsceneManager::Cutscene> cutscenes;  // in playing order

  // The number of the level whose file holds it; 0 outside a level file.
  int levelNumber() const;

  static void reflect(engine::TypeBuilder<LevelCutscene>& t);
};

}  // namespace torvane
