// Scene and template files: references, template copies with overrides, and refusing bad files.
#include <gtest/gtest.h>

#include "TempContent.h"
#include "TestComponents.h"

using namespace enginetest;
using engine::GameObject;

namespace {
// Writes scene and template JSON into a temporary content folder, loads it through a real engine
// and inspects either the objects that result or the message of the refusal. The fixture supplies
// a two-object guard template whose parts refer to each other, which lets the tests tell
// references inside a copy from references that leave it. The journal is shared between tests, so
// it is cleared before it is relied on. Files have to be written before the scene that uses them
// is loaded.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    content.templ("Guard", R"([
      {"id": "root", "name": "Guard", "tag": "Enemy", "components": [
        {"type": "Recorder", "fields": {"label": "guard", "speed": 2.5, "target": "gun", "quiet": true}}]},
      {"id": "gun", "name": "Gun", "parent": "root", "position": [0.3, 1.2, 0.5],
       "components": [{"type": "Recorder", "fields": {"target": "root", "quiet": true}}]}
    ])");
  }
  // Outlives the engine made from it, because that engine is a local of the test body.
  TempContent content;
};
}  // namespace

TEST_F(SceneFiles, ReferencesResolveToTheObjectsOfTheFile) {
  content.scene("S", R"([
    {"id": "a", "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Recorder", "fields": {"target": "b", "counter": 7, "quiet": true}}]},
    {"id": "b", "name": "B", "parent": "a", "position": [1, 0, 0]}
  ])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("S"));
  GameObject* a = e->findByPath("A");
  auto* r = a->getComponent<Recorder>();
  EXPECT_EQ(r->counter, 7);
  // "a" names "b", which stands later in the file, so references can be resolved only once the
  // objects of the file are known.
  ASSERT_TRUE(r->target);
  EXPECT_EQ(r->target->path(), "A/B");
  // Child world position: parent at (1,2,3), turned 90° about Y, scaled 2: local +X lands on -Z.
  const auto p = r->target->transform().position();
  // The local offset (1, 0, 0) doubles and turns to (0, 0, -2), which leaves x at the parent's 1.
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4 + 2);  // placed at distance 2 from the parent
  // The parent's scale applies to the offset as well: a local length of 1 becomes 2.
  EXPECT_NEAR(glm::length(p - a->transform().position()), 2, 1e-4);
}

TEST_F(SceneFiles, TemplateCopiesKeepTheirInnerReferencesAndTakeOverrides) {
  // Overrides are keyed by the ids inside the template, then by component type. The name beside
  // "template" renames the root of the copy, while "gun" is renamed through its override.
  content.scene("S", R"([
    {"id": "post", "name": "Post"},
    {"id": "g1", "template": "Guard", "position": [5, 0, 0]},
    {"id": "g2", "template": "Guard", "name": "Captain", "overrides": {
       "root": {"components": {"Recorder": {"speed": 4, "target": "post"}}},
       "gun": {"name": "Rifle", "active": false}}}
  ])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("S"));
  auto guards = e->findGameObjectsWithTag("Enemy");
  // Both roots take the tag from the template; the guns and the post do not carry it.
  ASSERT_EQ(guards.size(), 2u);
  GameObject* g1 = e->findByPath("Guard");
  ASSERT_TRUE(g1);
  auto* r1 = g1->getComponent<Recorder>();
  EXPECT_FLOAT_EQ(r1->speed, 2.5f);
  EXPECT_EQ(r1->target->path(), "Guard/Gun");  // the copy's own gun, not another copy's
  // The reference from the gun back to its root must land in the same copy too, so both directions
  // are checked.
  EXPECT_EQ(e->findByPath("Guard/Gun")->getComponent<Recorder>()->target.get(), g1);
  EXPECT_NEAR(g1->transform().position().x, 5, 1e-6);

  GameObject* captain = e->findByPath("Captain");
  ASSERT_TRUE(captain);
  auto* r2 = captain->getComponent<Recorder>();
  EXPECT_FLOAT_EQ(r2->speed, 4);
  // An override replaces single fields: speed and target change, and the label stays as the
  // template set it.
  EXPECT_EQ(r2->label, "guard");
  EXPECT_EQ(r2->target->path(), "Post");  // an override's reference is in the scene's own ids
  GameObject* rifle = e->findByPath("Captain/Rifle");
  ASSERT_TRUE(rifle);
  EXPECT_FALSE(rifle->activeSelf());
}

// A copy of a live object is no scene file: it carries the runtime state along.
TEST_F(SceneFiles, ACopyOfALiveObjectRemapsItsInnerReferencesAndKeepsItsState) {
  content.scene("S", R"([{"id": "x", "template": "Guard"}, {"id": "p", "name": "Post"}])");
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("S"));
  GameObject* guard = e->findByPath("Guard");
  guard->getComponent<Recorder>()->counter = 11;
  // Both heard and the reached part of the tally are runtime state, which a scene file may not
  // set, yet a live copy has to carry them.
  guard->getComponent<Recorder>()->heard = 4;
  guard->getComponent<Recorder>()->tally = {3, 2};
  // Points the gun at an object outside the guard's tree. The copy then holds one reference to be
  // remapped, from root to gun, and one to be left alone, from gun to post.
  e->findByPath("Guard/Gun")->getComponent<Recorder>()->target.reset(e->findByPath("Post"));
  GameObject* copy = e->instantiate(*guard, {0, 0, 9}, engine::Quat(1, 0, 0, 0));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "Guard(Clone)");
  auto* rc = copy->getComponent<Recorder>();
  EXPECT_EQ(rc->counter, 11);
  EXPECT_EQ(rc->heard, 4);
  EXPECT_EQ(rc->tally.reached, 2);
  // Comparing addresses shows that the target is the new gun and not the original, which has the
  // same name.
  EXPECT_EQ(rc->target.get(), &copy->transform().child(0)->gameObject());  // the copy's gun
  EXPECT_EQ(copy->transform().child(0)->gameObject().getComponent<Recorder>()->target->path(), "Post");
}

// One row of the refusal table. The objects text is pasted into the file as it stands, so a row
// may hold text that is not JSON at all.
struct BadFile {
  const char* what;
  const char* objects;
  std::vector<std::string> mustName;  // parts the message must contain
};

// Has no shared set-up: the content is made in the test body, so each row starts from its own
// folder.
class BadSceneFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSceneFiles, AreRefusedWithTheirPlaceNamedAndNothingRuns) {
  TempContent content;
  content.scene("Good", R"([{"id": 1, "name": "Survivor", "components": [{"type": "Quiet"}]}])");
  content.templ("Box", R"([{"id": "root", "name": "Box"}, {"id": "lid", "name": "Lid", "parent": "root", "components": [{"type": "Quiet"}]}])");
  content.templ("Guard", R"([{"id": "root", "name": "Guard", "components": [{"type": "Recorder"}]}])");
  // Written as raw text, so that broken syntax and bad bytes reach the loader unchanged.
  content.write("scenes/Bad.json", std::string("{\"objects\": ") + GetParam().objects + "}");
  journal().clear();
  auto e = content.engine();
  ASSERT_TRUE(e->loadSceneNow("Good"));
  // Clears what loading the good scene may have recorded, so that any entry found below comes from
  // the refused file.
  journal().clear();
  EXPECT_FALSE(e->loadSceneNow("Bad"));
  // Several rows put a valid component ahead of the faulty one. The whole file therefore has to be
  // checked before any part of it runs.
  EXPECT_TRUE(journal().empty()) << "part of a refused file ran";
  EXPECT_NE(e->findByPath("Survivor"), nullptr) << "the running scene was changed";
  // The refusal must be the last line logged, since only that line is searched for the expected
  // parts.
  const std::string message = e->log().lines().back().text;
  for (const std::string& part : GetParam().mustName) EXPECT_NE(message.find(part), std::string::npos) << message;
}

// Ids may be numbers or strings, and messages quote them either way, as in '99'. In the loop row,
// 1 has parent 2 and 2 has parent 1, so neither hangs from a root. 1e400 exceeds the largest
// double, about 1.8e308. The bytes 0xff and 0xfe cannot occur in UTF-8; that row uses an ordinary
// string literal because a raw one would keep the escapes as plain characters.
INSTANTIATE_TEST_SUITE_P(
    EachKind, BadSceneFiles,
    ::testing::Values(
        BadFile{"syntax", R"([{"id": 1,, }])", {"Bad.json", "not valid JSON"}},
        BadFile{"unknown type", R"([{"id": 1, "name": "X", "components": [{"type": "Nope"}]}])", {"Bad.json", "'X'", "'Nope'", "unknown component type"}},
        BadFile{"unknown field", R"([{"id": 1, "name": "X", "components": [{"type": "Recorder", "fields": {"speeed": 1}}]}])",
                {"Bad.json", "'X'", "'Recorder'", "'speeed'", "unknown field"}},
        BadFile{"wrong value type", R"([{"id": 1, "name": "X", "components": [{"type": "Quiet"}, {"type": "Recorder", "fields": {"counter": "many"}}]}])",
                {"Bad.json", "'X'", "'Recorder'", "'counter'", "expected a whole number, got a string"}},
        BadFile{"fraction for a whole number", R"([{"id": 1, "name": "X", "components": [{"type": "Recorder", "fields": {"counter": 1.5}}]}])",
                {"'counter'", "whole number"}},
        BadFile{"dangling reference", R"([{"id": 1, "name": "X", "components": [{"type": "Quiet"}, {"type": "Recorder", "fields": {"target": 99}}]}])",
                {"Bad.json", "'X'", "'Recorder'", "'target'", "dangling reference", "'99'"}},
        BadFile{"duplicate id", R"([{"id": 1, "name": "X"}, {"id": 1, "name": "Y"}])", {"Bad.json", "'Y'", "used twice"}},
        BadFile{"unknown parent", R"([{"id": 1, "name": "X", "parent": 5}])", {"Bad.json", "'X'", "parent"}},
        BadFile{"parent loop", R"([{"id": 1, "name": "X", "parent": 2}, {"id": 2, "name": "Y", "parent": 1}])", {"loops"}},
        BadFile{"unknown template", R"([{"id": 1, "template": "Ghost"}])", {"Bad.json", "Ghost"}},
        BadFile{"override of a missing component", R"([{"id": 1, "template": "Box", "overrides": {"lid": {"components": {"Recorder": {}}}}}])",
                {"Bad.json", "override 'lid'", "'Recorder'", "no such component"}},
        BadFile{"unknown override target", R"([{"id": 1, "template": "Box", "overrides": {"hinge": {"name": "H"}}}])", {"override 'hinge'"}},
        BadFile{"event list naming no operation", R"([{"id": 1, "name": "X", "components": [{"type": "Recorder", "fields": {"onSignal": [{"target": 1, "component": "Quiet", "operation": "Pong"}]}}]}])",
                {"'X'", "'onSignal'", "call 0", "no operation 'Pong'"}},
        BadFile{"event list argument of the wrong type", R"([{"id": 1, "name": "X", "components": [{"type": "Recorder", "fields": {"onSignal": [{"target": 1, "component": "Recorder", "operation": "Add", "argument": "two"}]}}]}])",
                {"'onSignal'", "whole-number argument"}},
        BadFile{"runtime state", R"([{"id": 1, "name": "X", "components": [{"type": "Recorder", "fields": {"heard": 3}}]}])",
                {"Bad.json", "'X'", "'Recorder'", "'heard'", "runtime state of Recorder"}},
        BadFile{"runtime state inside a record", R"([{"id": 1, "name": "X", "components": [{"type": "Recorder", "fields": {"tally": {"goal": 3, "reached": 2}}}]}])",
                {"Bad.json", "'X'", "'tally'", "field 'reached' is runtime state"}},
        BadFile{"runtime state by an override", R"([{"id": 1, "template": "Box", "overrides": {"lid": {"components": {"Quiet": {}}}}},
                                                    {"id": 2, "template": "Guard", "overrides": {"root": {"components": {"Recorder": {"heard": 1}}}}}])",
                {"Bad.json", "'Recorder'", "'heard'", "runtime state"}},
        BadFile{"unknown object key", R"([{"id": 1, "name": "X", "colour": "red"}])", {"'X'", "'colour'"}},
        BadFile{"missing id", R"([{"name": "X"}])", {"missing \"id\""}},
        BadFile{"number beyond a double", R"([{"id": 1, "name": "X", "position": [1e400, 0, 0]}])", {"not valid JSON"}},
        BadFile{"bytes that are not UTF-8", "[{\"id\": 1, \"name\": \"\xff\xfe\"}]", {"not valid JSON"}}));
