// The content check of weapon pickups: every pickup's weapon number must be one of the player's.
#include "PropsScene.h"
#include "props/PickupCheck.h"
#include "props/WeaponPickup.h"

using namespace propstest;

TEST(PickupCheck, ThePlayersWeaponsAreTheNumbersOfItsWeaponHolder) {
  PropsScene s;
  EXPECT_EQ(torvane::playerWeaponNumbers(s.engine()), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(PickupCheck, TheGamesPickupsPassAndOneWithAnUnknownNumberIsNamed) {
  PropsScene s;
  const std::set<int> numbers = torvane::playerWeaponNumbers(s.engine());
  for (const char* ok : {"props/PistolPickup", "props/RiflePickup", "props/ShotgunPickup", "props/SniperPickup",
                         "props/BowPickup", "props/SmgPickup"})
    EXPECT_EQ(torvane::weaponPickupProblems(s.engine().prototype(ok), numbers), std::vector<std::string>{}) << ok;
  // A cache of two pickups, one of them of a weapon the player does not have, on a hidden shelf.
  engine::GameObject& cache = s.object("Cache");
  engine::GameObject& shelf = s.object("Shelf", {0, 0, 0}, false);
  shelf.transform().setParent(&cache.transform());
  for (auto [name, number] : {std::pair{"Gun", 42}, std::pair{"Fine", 3}}) {
    engine::GameObject& gun = s.object(name);
    gun.transform().setParent(&shelf.transform());
    gun.addComponent<torvane::WeaponPickup>()->weaponNumber = number;
  }
  const auto problems = torvane::weaponPickupProblems(cache, numbers);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Cache/Shelf/Gun"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("weaponNumber 42 matches no weapon"), std::string::npos) << problems[0];
}
