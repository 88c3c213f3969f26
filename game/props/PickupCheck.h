#pragma once
// The content check of weapon pickups: a pickup whose weapon number is none of the player's
// weapons would find nothing to hand over, so such content is refused before it is played.
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace torvane {

// The weapon numbers of the weapons the game's player carries or can carry: those of the weapon
// holder of the player template.
std::set<int> playerWeaponNumbers(engine::Engine& engine, const std::string& playerTemplate = "mission/Player");

// One text for every weapon pickup at or below `root` whose weapon number is not in `weaponNumbers`,
// naming the pickup's object path and its number.
std::vector<std::string> weaponPickupProblems(const engine::GameObject& root, const std::set<int>& weaponNumbers);

}  // namespace torvane
