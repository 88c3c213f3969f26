// Checks of meaning (engine/ContentCheck.h): a type's checks of a field, of the whole component and
// of an operation's argument, and the event-list check every component gets, each refusing a small
// bad file with its message naming file, object, component and field.
#include <gtest/gtest.h>

#include "engine/ContentCheck.h"
#include "TempContent.h"
#include "TestComponents.h"
#include "engine/EventList.h"

using namespace engine;

namespace checktest {

// A component whose checks are declared the way a game type declares them.
class Loader : public Behaviour {
  // The macro names the type and its base, as a game component does, so Loader goes through the
  // same registration as the real ones.
  TORVANE_COMPONENT(Loader, Behaviour)
 public:
  std::string nextScene;
  int copies = 1;
  EventList onDone;
  void Load(std::string) {}
  static void reflect(TypeBuilder<Loader>& t) {
    t.field("nextScene", &Loader::nextScene).field("copies", &Loader::copies).field("onDone", &Loader::onDone);
    t.op("Load", &Loader::Load);
    // Field check: it is handed the value of nextScene, so the message can name that field without
    // help.
    t.check(&Loader::nextScene, checks::sceneName);
    // Component check: it sees the whole Loader, so it has to say itself which field is at fault.
    // With copies at 0 the test fails "copies"; the default of 1 passes, which is why the other
    // cases can leave the field out.
    t.check([](const Loader& l, CheckContext& ctx) {
      if (l.copies < 1) ctx.fail("copies", "at least one copy");
    });
    // Argument check: it applies to an event call of Load, and its message is filed under the
    // event-list field holding the call, here onDone, with the call's index.
    t.checkArgument(&Loader::Load, checks::sceneName);
  }
};
TORVANE_DEFINE_TYPE(Loader)

}  // namespace checktest

// The JSON below names the component as "Loader", which resolves only once the type has been added
// to the registry.
void enginetest::registerContentCheckTestTypes() { TypeRegistry::instance().add<checktest::Loader>(); }

namespace {

class ContentChecks : public ::testing::Test {
 protected:
  ContentChecks() {
    // Two empty scenes give the name check something to match. They are also the list that a
    // refusal prints, "Arena, Menu".
    content.scene("Arena", "[]");
    content.scene("Menu", "[]");
  }
  // Takes just the array of objects and wraps it as a file's content. The path is a label that the
  // messages repeat.
  std::vector<std::string> check(const std::string& objects, bool scene = true) {
    return checkContentFile(*engine, "{\"objects\": " + objects + "}", "scenes/Probe.json", scene);
  }
  // Must be declared before the engine, whose initializer calls it. Members are initialized before
  // the constructor body runs, so the two scenes are written after the engine is made.
  enginetest::TempContent content;
  std::unique_ptr<Engine> engine = content.engine();
};

}  // namespace

TEST_F(ContentChecks, EachCheckNamesFileObjectComponentAndField) {
  struct Case {
    const char* objects;
    const char* problem;
  } cases[] = {
      {R"([{"id": "l", "name": "L", "components": [{"type": "Loader", "fields": {"nextScene": "Nowhere"}}]}])",
       "scenes/Probe.json: object 'L' (id l), component 'Loader', field 'nextScene': there is no scene named "
       "'Nowhere' (the scenes: Arena, Menu)"},
      {R"([{"id": "l", "name": "L", "components": [{"type": "Loader", "fields": {"nextScene": "arena", "copies": 0}}]}])",
       "scenes/Probe.json: object 'L' (id l), component 'Loader', field 'copies': at least one copy"},
      {R"([{"id": "l", "name": "L", "components": [{"type": "Loader", "fields": {"nextScene": "Arena",
            "onDone": [{"target": "l", "component": "Loader", "operation": "Load", "argument": "Elsewhere"}]}}]}])",
       "scenes/Probe.json: object 'L' (id l), component 'Loader', field 'onDone': call 0 (Loader.Load): there is no "
       "scene named 'Elsewhere' (the scenes: Arena, Menu)"},
      {R"([{"id": "l", "name": "L", "components": [{"type": "Loader", "fields": {"nextScene": "Arena",
            "onDone": [{"component": "Loader", "operation": "Load", "argument": "Arena"}]}}]}])",
       "scenes/Probe.json: object 'L' (id l), component 'Loader', field 'onDone': call 0 (Loader.Load): it has no "
       "target"},
      {R"([{"id": "b", "name": "B", "components": [{"type": "Button", "fields": {
            "onClick": [{"target": "c", "component": "Loader", "operation": "Load", "argument": "Arena"}]}}]},
           {"id": "c", "name": "C"}])",
       "scenes/Probe.json: object 'B' (id b), component 'Button', field 'onClick': call 0 (Loader.Load): its target "
       "'C' has no Loader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    // Comparing the whole list means a second complaint about the same content fails the case too.
    // In the second case "arena" has to pass for copies to be the sole problem.
    EXPECT_EQ(check(c.objects), std::vector<std::string>{c.problem});
  }
}

TEST_F(ContentChecks, SoundContentPassesAndSceneNamesIgnoreLetterCase) {
  EXPECT_EQ(check(R"([{"id": "l", "name": "L", "components": [{"type": "Loader", "fields": {"nextScene": "ARENA",
      "onDone": [{"target": "l", "component": "Loader", "operation": "Load", "argument": "menu"}]}}]}])"),
            std::vector<std::string>{});
}

TEST_F(ContentChecks, ATemplateOnItsOwnLeavesItsReferencesToTheSceneUnchecked) {
  const char* objects = R"([{"id": "l", "name": "L", "components": [{"type": "Loader", "fields": {"nextScene": "Arena",
      "onDone": [{"target": "/hud", "component": "Loader", "operation": "Load", "argument": "Arena"}]}}]}])";
  EXPECT_EQ(check(objects, false), std::vector<std::string>{});
  // A target path that leads nowhere in a scene is thrown as a SceneError, not returned in the
  // list of problems.
  EXPECT_THROW(check(objects, true), SceneError);  // in a scene, "/hud" must be there
}
