#pragma once
// The mission's checks of meaning for `--check-content` (engine/ContentCheck.h): level files, the
// mission controller's level table, objectives and trigger volumes.
#include <array>
#include <string_view>

namespace engine {
class CheckContext;
class GameObject;
}  // namespace engine

namespace torvane {

class CampaignLevel;
class GamePlay;
class Levels;
class TriggerEvent;

namespace checks {

// The objective texts that name no object: what bombs, the extraction point and the defence waves
// report.
inline constexpr std::array<std::string_view, 4> kFixedObjectives = {"TimeBomb", "BombDiffuse", "Civilian", "Defense"};

// Each objective of the entry names an object of its group (the group or an object below it) or is
// one of the fixed texts; `field` says where the list is ("level.objectives").
void objectives(const Levels& entry, const engine::GameObject& group, engine::CheckContext& ctx,
                std::string_view field);
// A level file: a number from 1, a start point, objectives that name objects of the level.
void campaignLevel(const CampaignLevel& file, engine::CheckContext& ctx);
// The mission controller's level table: from level files (no two of one number, and no table of
// the scene's own beside them), or the scene's, with a group and a start point for every entry.
void levelTable(const GamePlay& mission, engine::CheckContext& ctx);
// A trigger volume's object carries a collider marked as trigger.
void triggerCollider(const TriggerEvent& trigger, engine::CheckContext& ctx);

}  // namespace checks
}  // namespace torvane
