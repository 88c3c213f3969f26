// The content check of weapon pickups: a pickup whose weapon number is none of the player's weapons
// is refused before the level is played, in a scene and in a level file checked on its own.
#include "PropsScene.h"
#include "engine/ContentCheck.h"

using namespace propstest;

namespace {

std::vector<std::string> check(PropsScene& s, const std::string& file, const std::string& objects, bool scene) {
  return engine::checkContentFile(s.engine(), "{\"objects\": " + objects + "}", file, scene);
}

}  // namespace

TEST(PickupCheck, TheGamesPickupsPassAndOneOfAWeaponThePlayerLacksIsRefused) {
  PropsScene s;
  EXPECT_EQ(check(s, "scenes/Cache.json", R"([
    {"id": "a", "template": "props/PistolPickup"}, {"id": "b", "template": "props/RiflePickup"},
    {"id": "c", "template": "props/ShotgunPickup"}, {"id": "d", "template": "props/SniperPickup"},
    {"id": "e", "template": "props/BowPickup"}, {"id": "f", "template": "props/SmgPickup"}])", true),
            std::vector<std::string>{});

  const std::string numbers = " (the numbers: 0, 1, 2, 3, 4, 5, 6, 7, 8)";
  struct Case {
    const char* file;
    const char* objects;
    bool scene;
    std::string problem;
  } cases[] = {
      // A copy of a game pickup given a number of its own (the problem is named by the copy's
      // template object).
      {"scenes/Cache.json",
       R"([{"id": "gun", "template": "props/RiflePickup", "overrides": {"root": {"components": {
            "WeaponPickup": {"weaponNumber": 42}}}}}])",
       true,
       "object 'RiflePickup' (id root), component 'WeaponPickup', field 'weaponNumber': no weapon of the player has "
       "number 42" + numbers},
      // A bare pickup on a hidden shelf of a level file, checked on its own.
      {"levels/Shed.json",
       R"([{"id": "shed", "name": "Shed"}, {"id": "shelf", "name": "Shelf", "parent": "shed", "active": false},
           {"id": "gun", "name": "Gun", "parent": "shelf", "components": [
            {"type": "WeaponPickup", "fields": {"weaponNumber": -1}}]}])",
       false,
       "levels/Shed.json: object 'Gun' (id gun), component 'WeaponPickup', field 'weaponNumber': no weapon of the "
       "player has number -1" + numbers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    const std::vector<std::string> problems = check(s, c.file, c.objects, c.scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].ends_with(c.problem)) << problems[0];
  }
}
