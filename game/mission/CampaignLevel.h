#pragma once
// One campaign level, as its level file (content/levels/) describes it: on the root of the level's
// object group, its number, title, start point, briefing and level table entry. The mission
// controller fills its level table, start points and briefings from these, in level order; the
// menus read the numbers and titles without loading the gameplay scene (campaignLevels).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "mission/Levels.h"

namespace torvane {

class CampaignLevel : public engine::Behaviour {
  TORVANE_COMPONENT(CampaignLevel, engine::Behaviour)
 public:
  int number = 0;  // campaign level number, from 1
  std::string title;
  engine::Ref<engine::Transform> startPoint;  // where the player starts
  std::string briefing;                       // shown on the start panel
  Levels level;  // the table entry; its `LevelsObject`, left empty, is this object

  // The table entry with its object group filled in.
  Levels tableEntry() const;

  static void reflect(engine::TypeBuilder<CampaignLevel>& t);
};

// A campaign level as the menus list it.
struct CampaignLevelInfo {
  int number = 0;
  std::string title;
};

// The campaign's levels that the gameplay scene lists, in level order, read from the scene file and
// the level files without building the scene. Empty, with the reason logged, when the scene is
// missing or refused.
std::vector<CampaignLevelInfo> campaignLevels(engine::Engine& engine);

}  // namespace torvane
