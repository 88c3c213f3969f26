// The mission's checks of meaning (mission/LevelChecks.h, core/ContentChecks.h), each refusing a
// small bad level file or scene with a message that names file, object, component and field, and
// passing what is sound.
#include <gtest/gtest.h>

#include "MissionTestScene.h"
#include "core/ContentChecks.h"
#include "engine/ContentCheck.h"

namespace missiontest {

// What a weapon pickup declares of its weapon number.
class PickupProbe : public engine::Behaviour {
  TORVANE_COMPONENT(PickupProbe, engine::Behaviour)
 public:
  // The default 0 is itself one of the accepted weapon numbers.
  int weaponNumber = 0;
  // The field is registered under the name that files use, and the check is tied to the same
  // member, so a refusal can name the field 'weaponNumber'.
  static void reflect(engine::TypeBuilder<PickupProbe>& t) {
    t.field("weaponNumber", &PickupProbe::weaponNumber);
    t.check(&PickupProbe::weaponNumber, torvane::checks::weaponNumber);
  }
};
// A scene can name this component once the function below has added it to the registry, so that
// function has to run before such a scene is checked.
TORVANE_DEFINE_TYPE(PickupProbe)

void registerContentCheckTypes() { engine::TypeRegistry::instance().add<PickupProbe>(); }

}  // namespace missiontest

namespace {

using missiontest::Json;

// A level file: number 1 with a start point, a target below a cover, and the objectives given.
Json level(const Json& objectives, int number = 1, bool start = true) {
  // Objectives sit one level down, inside "level", which is why the messages speak of
  // 'level.objectives[1]'.
  Json fields = {{"number", number}, {"level", {{"objectives", objectives}}}};
  // Without a start the field is left out altogether, although the Start object is still in the
  // file: what counts is the reference, not an object of that name.
  if (start) fields["startPoint"] = "start";
  // Target hangs below Cover and not directly below the group, so finding it takes a search
  // through all depths. Its id "target" and its name "Target" differ in case, which lets a test
  // tell a lookup by name from one by id.
  return {{"objects",
           {{{"id", "group"}, {"name", "Group"}, {"components", {{{"type", "CampaignLevel"}, {"fields", fields}}}}},
            {{"id", "start"}, {"name", "Start"}, {"parent", "group"}},
            {{"id", "cover"}, {"name", "Cover"}, {"parent", "group"}},
            {{"id", "target"}, {"name", "Target"}, {"parent", "cover"}}}}};
}

class MissionChecks : public ::testing::Test {
 protected:
  // Runs after both members are initialised, so the engine already exists when the real content is
  // borrowed.
  MissionChecks() { content.borrowRealContent(TORVANE_CONTENT_DIR); }
  // The text is handed over directly; the path given with it is what the messages begin with.
  // Levels pass false as the last argument and scenes pass true.
  std::vector<std::string> checkLevel(const Json& file) {
    return engine::checkContentFile(*engine, file.dump(), "levels/Probe.json", false);
  }
  // Takes just the array of objects and wraps it into a scene file, which keeps the cases below
  // short.
  std::vector<std::string> checkScene(const std::string& objects) {
    return engine::checkContentFile(*engine, "{\"objects\": " + objects + "}", "scenes/Probe.json", true);
  }
  // Has to be declared before the engine, which is created from it. Members are destroyed in
  // reverse order, so the engine also goes first.
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> engine = content.engine();
};

}  // namespace

TEST_F(MissionChecks, ObjectivesNameObjectsOfTheirLevelOrAFixedText) {
  // Accepts an object at each depth of the group together with the four fixed words.
  EXPECT_EQ(checkLevel(level({"Target", "Cover", "TimeBomb", "BombDiffuse", "Civilian", "Defense"})),
            std::vector<std::string>{});
  // The first entry is sound and yields no message; the other two differ from valid words in
  // letter case alone. "target" is refused even though an object has that id. Indexes count from
  // zero, and one bad entry does not hide the next.
  EXPECT_EQ(checkLevel(level({"Target", "target", "Timebomb"})),
            (std::vector<std::string>{
                "levels/Probe.json: object 'Group' (id group), component 'CampaignLevel', field "
                "'level.objectives[1]': objective \"target\" names no object of Group and is none of \"TimeBomb\", "
                "\"BombDiffuse\", \"Civilian\", \"Defense\" (objectives compare exactly, letter case included)",
                "levels/Probe.json: object 'Group' (id group), component 'CampaignLevel', field "
                "'level.objectives[2]': objective \"Timebomb\" names no object of Group and is none of \"TimeBomb\", "
                "\"BombDiffuse\", \"Civilian\", \"Defense\" (objectives compare exactly, letter case included)"}));
}

TEST_F(MissionChecks, ALevelFileHasANumberFromOneAndAStartPoint) {
  // Both defects are put into one file to show that the first does not stop the check. The empty
  // list of objectives adds no message of its own.
  EXPECT_EQ(checkLevel(level(Json::array(), 0, false)),
            (std::vector<std::string>{
                "levels/Probe.json: object 'Group' (id group), component 'CampaignLevel', field 'number': a campaign "
                "level's number starts at 1, not 0",
                "levels/Probe.json: object 'Group' (id group), component 'CampaignLevel', field 'startPoint': the "
                "level has no start point"}));
}

TEST_F(MissionChecks, TheLevelTableHasOneFilePerNumberOrAGroupAndStartForEachEntry) {
  // Both files keep the default number 1 and must exist before the scenes below refer to them as
  // templates. Their root objects are both called Group, hence 'Group' twice in the message.
  content.write("levels/One.json", level({"Target"}).dump());
  content.write("levels/AlsoOne.json", level({"Target"}).dump());
  // The first scene lists two files that claim the same number. The second lists one file and also
  // fills the table itself, which is refused although that entry is complete. The third uses no
  // level files: its first entry has a group and a start but an unknown objective, and its second
  // has neither group nor start. Messages count levels from one and fields from zero, so level[1]
  // and PlayerPositions[1] belong to level 2.
  struct Case {
    const char* objects;
    std::vector<std::string> problems;
  } cases[] = {
      {R"([{"id": "mission", "name": "Mission", "components": [{"type": "GamePlay"}]},
           {"id": "a", "template": "levels/One"}, {"id": "b", "template": "levels/AlsoOne"}])",
       {"scenes/Probe.json: object 'Mission' (id mission), component 'GamePlay', field 'level': two level files have "
        "level number 1: 'Group' and 'Group'"}},
      {R"([{"id": "mission", "name": "Mission", "components": [{"type": "GamePlay", "fields": {
            "level": [{"LevelsObject": "a"}], "PlayerPositions": ["a/start"]}}]},
           {"id": "a", "template": "levels/One"}])",
       {"scenes/Probe.json: object 'Mission' (id mission), component 'GamePlay', field 'level': the level table comes "
        "from the level files the scene lists; the scene sets one of its own too"}},
      {R"([{"id": "mission", "name": "Mission", "components": [{"type": "GamePlay", "fields": {
            "level": [{"LevelsObject": "g1", "objectives": ["Nobody"]}, {"objectives": []}], "PlayerPositions": ["g1"]}}]},
           {"id": "g1", "name": "Level1"}])",
       {"scenes/Probe.json: object 'Mission' (id mission), component 'GamePlay', field 'level[0].objectives[0]': "
        "objective \"Nobody\" names no object of Level1 and is none of \"TimeBomb\", \"BombDiffuse\", \"Civilian\", "
        "\"Defense\" (objectives compare exactly, letter case included)",
        "scenes/Probe.json: object 'Mission' (id mission), component 'GamePlay', field 'level[1].LevelsObject': level "
        "2 has no object group",
        "scenes/Probe.json: object 'Mission' (id mission), component 'GamePlay', field 'PlayerPositions': level 2 has "
        "no start point (PlayerPositions[1])"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    // Compares the whole list, so an additional message or a changed order fails as well.
    EXPECT_EQ(checkScene(c.objects), c.problems);
  }
}

TEST_F(MissionChecks, ATriggerEventNeedsATriggerColliderOnItsObject) {
  // One text serves both failing scenes, since having no collider and having an unmarked one break
  // the same rule. It names no field because the fault lies in the object's set of components.
  const std::string problem =
      "scenes/Probe.json: object 'Gate' (id gate), component 'TriggerEvent': a trigger event needs a collider marked "
      "as trigger (\"isTrigger\": true) on its object";
  EXPECT_EQ(checkScene(R"([{"id": "gate", "name": "Gate", "components": [{"type": "TriggerEvent"}]}])"),
            std::vector<std::string>{problem});
  // A collider alone is not enough: this box does not set isTrigger.
  EXPECT_EQ(checkScene(R"([{"id": "gate", "name": "Gate", "components": [{"type": "BoxCollider"},
                             {"type": "TriggerEvent"}]}])"),
            std::vector<std::string>{problem});
  // One marked collider suffices, whatever its shape, even beside an unmarked box.
  EXPECT_EQ(checkScene(R"([{"id": "gate", "name": "Gate", "components": [{"type": "BoxCollider"},
                             {"type": "SphereCollider", "fields": {"isTrigger": true}}, {"type": "TriggerEvent"}]}])"),
            std::vector<std::string>{});
}

TEST_F(MissionChecks, AWeaponNumberIsOneOfThePlayersWeapons) {
  EXPECT_EQ(checkScene(R"([{"id": "p", "name": "Pickup", "components": [{"type": "PickupProbe", "fields": {"weaponNumber": 4}}]}])"),
            std::vector<std::string>{});
  // 9 is the first number past the end of the accepted range 0 to 8, so this tests the upper
  // limit. The message lists the valid numbers for whoever edits the scene.
  EXPECT_EQ(checkScene(R"([{"id": "p", "name": "Pickup", "components": [{"type": "PickupProbe", "fields": {"weaponNumber": 9}}]}])"),
            std::vector<std::string>{"scenes/Probe.json: object 'Pickup' (id p), component 'PickupProbe', field "
                                     "'weaponNumber': no weapon of the player has number 9 (the numbers: 0, 1, 2, 3, 4, "
                                     "5, 6, 7, 8)"});
}
