/*
 * A level's data is read in two ways: tableEntry serves a component that exists in the scene,
 * while campaignLevels takes the raw field values from the scene outline.
 */
#include "mission/CampaignLevel.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneOutline.h"
#include "mission/LevelChecks.h"

namespace torvane {

namespace {
constexpr const char* kGameplayScene = "GameplayScene";
}

Levels CampaignLevel::tableEntry() const {
  Levels entry = level;
  // Filled in on the copy, so the level field itself keeps its empty reference.
  if (!entry.LevelsObject) entry.LevelsObject.reset(&gameObject());
  return entry;
}

void CampaignLevel::reflect(engine::TypeBuilder<CampaignLevel>& t) {
  // campaignLevels looks up "number" and "title" by these same strings, so a rename has to be made
  // in both places.
  t.field("number", &CampaignLevel::number);
  t.field("title", &CampaignLevel::title);
  t.field("startPoint", &CampaignLevel::startPoint);
  t.field("briefing", &CampaignLevel::briefing);
  t.field("level", &CampaignLevel::level);
  t.check(checks::campaignLevel);
}

TORVANE_DEFINE_TYPE(CampaignLevel)

std::vector<CampaignLevelInfo> campaignLevels(engine::Engine& engine) {
  std::vector<CampaignLevelInfo> out;
  try {
    for (const engine::OutlinedComponent& c : engine::outlineComponents(engine, kGameplayScene, "CampaignLevel")) {
      const engine::Json& f = c.fields;
      CampaignLevelInfo info;
      // A missing field or one of another type keeps its default, and the level is still listed.
      if (f.contains("number") && f["number"].is_number_integer()) info.number = f["number"].get<int>();
      if (f.contains("title") && f["title"].is_string()) info.title = f["title"].get<std::string>();
      out.push_back(std::move(info));
    }
  } catch (const engine::SceneError& e) {
    engine.log().error(std::string("campaign levels: ") + e.what());
    // Levels gathered before the error are dropped too: the menus get the whole list or none.
    return {};
  }
  // Stable, so levels that share a number stay in outline order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return out;
}

}  // namespace torvane
