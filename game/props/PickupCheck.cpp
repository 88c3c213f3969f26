/*
 * Gathers the weapon numbers found on the player template, then compares the weapon pickups under
 * a root with them. The first function supplies the set the second one takes, so one set can serve
 * many roots. A mismatch becomes a text in the result, not an exception.
 */
#include "props/PickupCheck.h"

#include "engine/Engine.h"
#include "props/WeaponPickup.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

std::set<int> playerWeaponNumbers(engine::Engine& engine, const std::string& playerTemplate) {
  std::set<int> numbers;
  const engine::GameObject& player = engine.prototype(playerTemplate);
  // Empty slots and slots without a weapon behaviour are skipped, and the set folds repeated
  // numbers into one.
  for (const auto* holder : player.getComponentsInChildren<shooter::PlayerWeapons>(true))
    for (const auto& slot : holder->weaponOrder)
      if (const auto* weapon = slot ? slot->getComponent<shooter::WeaponBehaviour>() : nullptr)
        numbers.insert(weapon->weaponNumber);
  return numbers;
}

std::vector<std::string> weaponPickupProblems(const engine::GameObject& root, const std::set<int>& weaponNumbers) {
  std::vector<std::string> problems;
  for (const auto* pickup : root.getComponentsInChildren<WeaponPickup>(true)) {
    if (weaponNumbers.contains(pickup->weaponNumber)) continue;
    std::string known;
    // A std::set runs in ascending order, so the list reads like "1, 2, 5"; an empty set leaves
    // just "()" in the message.
    for (int n : weaponNumbers) known += (known.empty() ? "" : ", ") + std::to_string(n);
    problems.push_back("'" + pickup->gameObject().path() + "': WeaponPickup.weaponNumber " +
                       std::to_string(pickup->weaponNumber) + " matches no weapon of the player (" + known + ")");
  }
  return problems;
}

}  // namespace torvane
