/*
 * Tests a weapon number from the content against the numbers carried by the player template's
 * weapons, and reports a mismatch together with the numbers that would pass.
 */
#include "core/ContentChecks.h"

#include <set>

#include "engine/ContentCheck.h"
#include "engine/Engine.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane::checks {

namespace {
constexpr const char* kPlayerTemplate = "mission/Player";

// The numbers of the weapons the player's inventory holds, by the game's player template.
std::set<int> playerWeaponNumbers(engine::Engine& engine) {
  std::set<int> numbers;
  auto* inventory = engine.prototype(kPlayerTemplate).getComponentInChildren<shooter::PlayerWeapons>(true);
  // Without an inventory the set stays empty, so each number checked afterwards fails with an
  // empty list.
  if (!inventory) return numbers;
  // Empty slots and weapons without a WeaponBehaviour add no number.
  for (const auto& weapon : inventory->weaponOrder)
    if (auto* behaviour = weapon ? weapon->getComponent<shooter::WeaponBehaviour>() : nullptr)
      numbers.insert(behaviour->weaponNumber);
  return numbers;
}
}  // namespace

void weaponNumber(const int& number, engine::CheckContext& ctx) {
  std::set<int> numbers;
  try {
    numbers = playerWeaponNumbers(ctx.engine());
  } catch (const engine::SceneError& e) {
    // An unreadable template becomes a failure of this check instead of an exception leaving it.
    return ctx.fail(std::string("the player's weapons cannot be read: ") + e.what());
  }
  if (numbers.count(number)) return;
  std::string known;
  // The set is sorted, so 7, 1 and 4 are listed as "1, 4, 7".
  for (int n : numbers) known += (known.empty() ? "" : ", ") + std::to_string(n);
  ctx.fail("no weapon of the player has number " + std::to_string(number) + " (the numbers: " + known + ")");
}

}  // namespace torvane::checks
