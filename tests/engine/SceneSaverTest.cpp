// The inspector's "save scene": what was edited live is written back to the files that describe
// each change, nothing the game changed on its own nor runtime state, and loads again as it was left.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempContent.h"
#include "TestComponents.h"
#include "engine/Json.h"
#include "engine/SceneSaver.h"

using namespace enginetest;
using engine::GameObject;
using engine::Json;

namespace {

// Changes a loaded scene in memory, reports the hand edits to the engine, saves, and then compares
// the files as JSON and the scene after a reload. The content is layered on purpose: a scene
// copies a level and a template, and the level copies that template too, so one kind of edit can
// belong in different files. A change counts as an edit only when it is reported after being made;
// unreported ones stand for what the game did itself.
class SaveScene : public ::testing::Test {
 protected:
  void SetUp() override {
    content.templ("Marker", R"([{"id": "m", "name": "Marker", "components": [
      {"type": "Recorder", "fields": {"label": "marker", "speed": 2, "quiet": true}}]}])");
    content.write("levels/Camp.json", R"({"objects": [
      {"id": "level", "name": "Camp", "components": [{"type": "Recorder", "fields": {"label": "camp", "quiet": true}}]},
      {"id": "post", "name": "Post", "parent": "level", "position": [1, 0, 2], "components": [
        {"type": "Recorder", "fields": {"label": "post", "target": "level", "quiet": true}}]},
      {"id": "gate", "name": "Gate", "parent": "level", "components": [
        {"type": "Recorder", "fields": {"label": "gate", "quiet": true}}]},
      {"id": "flag", "template": "Marker", "parent": "level"}
    ]})");
    // The scene already overrides the gate's label, so the level's own "gate" is hidden while this
    // scene runs.
    content.scene("Edit", R"([
      {"id": "cam", "name": "Cam", "position": [0, 1, 0], "components": [
        {"type": "Recorder", "fields": {"label": "cam", "tally": {"goal": 3}, "quiet": true}}]},
      {"id": "camp", "template": "levels/Camp", "overrides": {
        "gate": {"components": {"Recorder": {"label": "the scene's gate"}}}}},
      {"id": "sign", "template": "Marker", "name": "Sign", "position": [5, 0, 0]}
    ])");
    e = content.engine();
    ASSERT_TRUE(e->loadSceneNow("Edit"));
  }

  // The path must name an existing object with a Recorder, as both lookups are dereferenced
  // directly.
  Recorder& recorder(const char* path) { return *e->findByPath(path)->getComponent<Recorder>(); }
  void edited(GameObject& o, const char* key) { e->noteEdit(o, key); }
  // Reports fields by name, after the caller has set them; setting a field alone does not mark it
  // for saving.
  void edited(Recorder& r, std::initializer_list<const char*> fields) {
    for (const char* f : fields) e->noteEdit(r, f);
  }
  // Returns the file's exact text, for byte-for-byte comparison; a file that cannot be opened
  // gives an empty string.
  std::string text(const std::string& file) {
    std::ifstream in(content.dir() + "/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Parses the file afresh on each call and returns a copy, since the document ends with the call.
  // An id that is not found gives a null value.
  Json object(const std::string& file, const std::string& id) {
    const Json doc = Json::parse(text(file));
    for (const Json& o : doc["objects"])
      if (o["id"] == id) return o;
    return nullptr;
  }

  TempContent content;
  std::unique_ptr<engine::Engine> e;
};

}  // namespace

TEST_F(SaveScene, EachChangeGoesToTheFileThatDescribesItAndLoadsAgain) {
  const std::string markerBefore = text("templates/Marker.json");
  e->findByPath("Cam")->transform().setLocalPosition({0, 2, 0});
  edited(*e->findByPath("Cam"), "position");
  Recorder& cam = recorder("Cam");
  cam.label = "camera";
  cam.heard = 7;          // runtime state
  cam.tally.reached = 2;  // the runtime part of an authored record
  cam.tally.goal = 4;
  // Reporting a runtime field does not get it saved: heard is left out, and of the tally only the
  // goal is written.
  edited(cam, {"label", "heard", "tally"});
  cam.counter = 12;  // changed by the game, not by hand
  recorder("Camp/Post").speed = 3;
  recorder("Camp/Post").target.reset(e->findByPath("Cam"));  // a level naming an object of the scene
  edited(recorder("Camp/Post"), {"speed", "target"});
  recorder("Camp/Gate").label = "gate, edited";  // the scene's override sets it
  recorder("Camp/Marker").label = "banner";      // a shared template copied by the level
  recorder("Sign").speed = 5;                    // a shared template copied by the scene
  edited(recorder("Camp/Gate"), {"label"});
  edited(recorder("Camp/Marker"), {"label"});
  edited(recorder("Sign"), {"speed"});
  e->findByPath("Sign")->transform().setLocalPosition({6, 0, 0});
  edited(*e->findByPath("Sign"), "position");
  e->findByPath("Camp")->setActive(false);  // the game's own doing

  const engine::SaveReport saved = engine::saveActiveScene(*e);
  ASSERT_TRUE(saved.ok) << saved.error;
  // Five objects were edited through two files. The template is not among them, because a change
  // there would reach the other copies as well.
  EXPECT_EQ(saved.written, (std::vector<std::string>{"levels/Camp.json", "scenes/Edit.json"}));
  EXPECT_TRUE(saved.problems.empty());
  EXPECT_EQ(text("templates/Marker.json"), markerBefore);

  const Json camEntry = object("scenes/Edit.json", "cam");
  EXPECT_EQ(camEntry["position"], Json::parse("[0, 2, 0]"));
  EXPECT_EQ(camEntry["components"][0]["fields"],
            Json::parse(R"({"label": "camera", "tally": {"goal": 4}, "quiet": true})"));
  const Json camp = object("scenes/Edit.json", "camp");
  // The existing override is updated in place, which leaves the level's label as it was.
  EXPECT_EQ(camp["overrides"], Json::parse(R"({"gate": {"components": {"Recorder": {"label": "gate, edited"}}}})"));
  const Json sign = object("scenes/Edit.json", "sign");
  EXPECT_EQ(sign["position"], Json::parse("[6, 0, 0]"));
  // The sign had no overrides; one is added under "m", the id of the object inside the template.
  EXPECT_EQ(sign["overrides"], Json::parse(R"({"m": {"components": {"Recorder": {"speed": 5}}}})"));
  // The leading slash in "/cam" marks an id of the scene, where a plain id would be looked up in
  // the level's own file.
  EXPECT_EQ(object("levels/Camp.json", "post")["components"][0]["fields"],
            Json::parse(R"({"label": "post", "speed": 3, "target": "/cam", "quiet": true})"));
  EXPECT_EQ(object("levels/Camp.json", "flag")["overrides"],
            Json::parse(R"({"m": {"components": {"Recorder": {"label": "banner"}}}})"));
  EXPECT_EQ(object("levels/Camp.json", "gate")["components"][0]["fields"]["label"], "gate");

  // Reloading replaces the edited objects, so what follows is read from the files and not left
  // over in memory.
  ASSERT_TRUE(e->loadSceneNow("Edit"));
  EXPECT_EQ(e->findByPath("Cam")->transform().localPosition().y, 2);
  EXPECT_EQ(recorder("Cam").label, "camera");
  EXPECT_EQ(recorder("Cam").heard, 0);
  // The unreported 12 is gone, as is the camp's deactivation, while reported edits survive.
  EXPECT_EQ(recorder("Cam").counter, 0);
  EXPECT_TRUE(e->findByPath("Camp")->activeSelf());
  EXPECT_EQ(recorder("Cam").tally.goal, 4);
  EXPECT_EQ(recorder("Camp/Post").speed, 3);
  EXPECT_EQ(recorder("Camp/Post").target.get(), e->findByPath("Cam"));
  EXPECT_EQ(recorder("Camp/Gate").label, "gate, edited");
  EXPECT_EQ(recorder("Camp/Marker").label, "banner");
  EXPECT_EQ(recorder("Sign").speed, 5);
  EXPECT_EQ(e->findByPath("Sign")->transform().localPosition().x, 6);

  // Loaded as saved, the scene differs from its files in nothing: saving again writes nothing.
  const engine::SaveReport again = engine::saveActiveScene(*e);
  EXPECT_TRUE(again.ok && again.written.empty()) << again.error;
}

TEST_F(SaveScene, ObjectsMadeAsTheGameRanAreNotSavedNorWhatNamesThem) {
  const std::string before = text("scenes/Edit.json");
  GameObject& made = e->createObject("Made");
  made.transform().setLocalPosition({9, 9, 9});
  // The target has no id in any file, so nothing could be written that would find it again.
  recorder("Cam").target.reset(&made);
  edited(recorder("Cam"), {"target"});

  const engine::SaveReport saved = engine::saveActiveScene(*e);
  // A field that cannot be saved is listed as a problem and does not make the save fail. As it was
  // the only edit, no file is written.
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_TRUE(saved.written.empty());
  ASSERT_EQ(saved.problems.size(), 1u);
  EXPECT_NE(saved.problems[0].find("Cam, component 'Recorder', field 'target': names 'Made'"), std::string::npos)
      << saved.problems[0];
  EXPECT_EQ(text("scenes/Edit.json"), before);
}
