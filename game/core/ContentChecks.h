#pragma once
// The game's checks of meaning that component types declare for `--check-content`, one line each
// in their reflect() (engine/ContentCheck.h):
//   t.check(&WeaponPickup::weaponNumber, checks::weaponNumber);
#include <string>

namespace engine {
class CheckContext;
}

namespace torvane::checks {

// The weapon number of one of the player's weapons (the shooter framework's numbers: the
// WeaponBehaviour.weaponNumber of the weapons the game's player template carries).
void weaponNumber(const int& number, engine::CheckContext& ctx);

}  // namespace torvane::checks
