/*
 * Checks level data and reports each breach through the check context. A level file's entry and
 * the scene's own level table both go through the same objectives check, which looks each text up
 * by name in the level's object group. The table check takes one of two paths: with level files in
 * the scene it looks only for clashes, without them it goes through the table entry by entry.
 */
#include "mission/LevelChecks.h"

#include <algorithm>
#include <map>

#include "engine/ContentCheck.h"
#include "engine/GameObject.h"
#include "engine/world/Collider.h"
#include "mission/CampaignLevel.h"
#include "mission/GamePlay.h"
#include "mission/TriggerEvent.h"

namespace torvane::checks {

namespace {

// Searches depth first, beginning with the group itself, and stops at the first object with
// exactly this name.
bool hasObjectNamed(const engine::GameObject& group, const std::string& name) {
  if (group.name() == name) return true;
  for (const engine::Transform* child : group.transform().children())
    if (hasObjectNamed(child->gameObject(), name)) return true;
  return false;
}

std::string fixedTexts() {
  std::string out;
  for (std::string_view text : kFixedObjectives) out += (out.empty() ? "\"" : ", \"") + std::string(text) + "\"";
  return out;
}

}  // namespace

void objectives(const Levels& entry, const engine::GameObject& group, engine::CheckContext& ctx,
                std::string_view field) {
  for (std::size_t i = 0; i < entry.objectives.size(); ++i) {
    const std::string& text = entry.objectives[i];
    if (std::find(kFixedObjectives.begin(), kFixedObjectives.end(), text) != kFixedObjectives.end()) continue;
    if (hasObjectNamed(group, text)) continue;
    ctx.fail(std::string(field) + "[" + std::to_string(i) + "]",
             "objective \"" + text + "\" names no object of " + group.name() + " and is none of " + fixedTexts() +
                 " (objectives compare exactly, letter case included)");
  }
}

void campaignLevel(const CampaignLevel& file, engine::CheckContext& ctx) {
  if (file.number < 1) ctx.fail("number", "a campaign level's number starts at 1, not " + std::to_string(file.number));
  if (!file.startPoint) ctx.fail("startPoint", "the level has no start point");
  const Levels entry = file.tableEntry();
  // Without an object group there is nothing to look the names up in, so the objectives are
  // skipped.
  if (entry.LevelsObject) objectives(entry, *entry.LevelsObject, ctx, "level.objectives");
}

void levelTable(const GamePlay& mission, engine::CheckContext& ctx) {
  // Keeps the first file found for each number: emplace leaves an existing entry alone, so a third
  // file numbered 2 is reported against the first one again.
  std::map<int, const CampaignLevel*> files;
  for (const engine::GameObject* o : ctx.objects())
    for (const CampaignLevel* file : o->getComponents<CampaignLevel>())
      if (auto [at, added] = files.emplace(file->number, file); !added)
        ctx.fail("level", "two level files have level number " + std::to_string(file->number) + ": '" +
                              at->second->gameObject().name() + "' and '" + o->name() + "'");
  if (!files.empty()) {
    if (!mission.level.empty() || !mission.PlayerPositions.empty())
      ctx.fail("level", "the level table comes from the level files the scene lists; the scene sets one of its own too");
    return;
  }
  for (std::size_t i = 0; i < mission.level.size(); ++i) {
    const Levels& entry = mission.level[i];
    const std::string which = "level[" + std::to_string(i) + "]";
    if (!entry.LevelsObject) ctx.fail(which + ".LevelsObject", "level " + std::to_string(i + 1) + " has no object group");
    else objectives(entry, *entry.LevelsObject, ctx, which + ".objectives");
    // The size test must come first, as the list may be shorter than the table: with three levels
    // and two positions, index 2 is reported for level 3 and never read.
    if (i >= mission.PlayerPositions.size() || !mission.PlayerPositions[i])
      ctx.fail("PlayerPositions", "level " + std::to_string(i + 1) + " has no start point (PlayerPositions[" +
                                      std::to_string(i) + "])");
  }
}

void triggerCollider(const TriggerEvent& trigger, engine::CheckContext& ctx) {
  // One trigger collider is enough; solid ones may sit beside it.
  for (const engine::Collider* collider : trigger.gameObject().getComponents<engine::Collider>())
    if (collider->isTrigger) return;
  ctx.fail("a trigger event needs a collider marked as trigger (\"isTrigger\": true) on its object");
}

}  // namespace torvane::checks
