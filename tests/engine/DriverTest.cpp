// The automation driver end to end, and the state hash that compares runs frame for frame.
#include <gtest/gtest.h>

#include <set>

#include "TempContent.h"
#include "TestComponents.h"
#include "engine/Driver.h"
#include "engine/Json.h"
#include "engine/ObjectPath.h"

using namespace enginetest;
using engine::Json;

namespace {
// Gate is a child of Keeper and also the object its target field points to, so the tests can
// expect the reference to read back as "Keeper/Gate". Both Recorders are quiet.
struct DriverSession : ::testing::Test {
  void SetUp() override {
    content.scene("Yard", R"([
      {"id": 1, "name": "Keeper", "components": [{"type": "Recorder", "fields": {"quiet": true, "target": 2}}]},
      {"id": 2, "name": "Gate", "parent": 1, "components": [{"type": "Recorder", "fields": {"quiet": true}}]}
    ])");
  }
  // Parsing the answer is a check in itself: a reply that is not valid JSON throws here and fails
  // the test.
  Json send(engine::Driver& d, const std::string& line) { return Json::parse(d.handleLine(line)); }
  TempContent content;
};
}  // namespace

TEST_F(DriverSession, PlaysAScriptOfCommands) {
  auto e = content.engine();
  engine::Driver d(*e);
  // The scene is asked for as "yard" and answered under the name it was stored with.
  EXPECT_EQ(send(d, R"({"cmd": "load", "scene": "yard"})")["scene"], "Yard");
  EXPECT_TRUE(send(d, R"({"cmd": "call", "path": "Keeper", "component": "Recorder", "op": "Add", "arg": 5})")["ok"]);
  EXPECT_EQ(send(d, R"({"cmd": "call", "path": "Keeper", "component": "Recorder", "op": "Counter"})")["result"], 5);
  EXPECT_TRUE(send(d, R"({"cmd": "set", "path": "Keeper", "component": "Recorder", "field": "speed", "value": 2.5})")["ok"]);
  EXPECT_EQ(send(d, R"({"cmd": "get", "path": "Keeper", "component": "Recorder", "field": "speed"})")["value"], 2.5);
  // An object reference travels over the wire as the object's path, not as the id 2 used in the
  // scene file.
  EXPECT_EQ(send(d, R"({"cmd": "get", "path": "Keeper", "component": "Recorder", "field": "target"})")["value"], "Keeper/Gate");
  // Runtime state, which scene files may not set, the driver reads and sets.
  EXPECT_TRUE(send(d, R"({"cmd": "set", "path": "Keeper", "component": "Recorder", "field": "tally.reached", "value": 2})")["ok"]);
  // The dotted name wrote one member of tally, so goal still holds 0 beside the new reached.
  EXPECT_EQ(send(d, R"({"cmd": "get", "path": "Keeper", "component": "Recorder", "field": "tally"})")["value"],
            Json({{"goal", 0}, {"reached", 2}}));
  // Hide takes an object, and the argument is again given as a path. Its effect is seen in the
  // list below, where Gate stays listed although it is inactive.
  send(d, R"({"cmd": "call", "path": "Keeper", "component": "Recorder", "op": "Hide", "arg": "Keeper/Gate"})");
  auto objects = send(d, R"({"cmd": "objects"})")["objects"];
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[1]["path"], "Keeper/Gate");
  EXPECT_EQ(objects[1]["active"], false);
  auto advanced = send(d, R"({"cmd": "seconds", "s": 0.5})");
  // Half a second at 60 frames a second is 30 frames. Loading the scene and the calls before this
  // did not advance the frame count.
  EXPECT_EQ(advanced["frame"], 30);
  send(d, R"({"cmd": "key", "key": "Space", "state": "down"})");
  // A key press counts as "down" in the frame that takes it in, so exactly one frame runs between
  // the command and the question.
  send(d, R"({"cmd": "frames", "n": 1})");
  EXPECT_TRUE(e->input().getKeyDown(engine::Key::Space));
  send(d, R"({"cmd": "call", "path": "Keeper", "component": "Recorder", "op": "Tick"})");
  // Written straight to the engine's log, as the last line before it is read, so it has to be the
  // last one returned.
  e->log().info("hello");
  auto log = send(d, R"({"cmd": "log"})")["lines"];
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back()["text"], "hello");
  EXPECT_TRUE(send(d, R"({"cmd": "log"})")["lines"].empty());  // only new lines
  EXPECT_TRUE(send(d, R"({"cmd": "quit"})")["ok"]);
  EXPECT_TRUE(d.quitRequested());
}

TEST_F(DriverSession, AnswersBadCommandsWithErrorsNotCrashes) {
  auto e = content.engine();
  engine::Driver d(*e);
  send(d, R"({"cmd": "load", "scene": "Yard"})");
  // The lines go from text that is no JSON, through broken UTF-8 and a number too large for a
  // double, to well-formed commands with a wrong name, type or range. 1e300 seconds is a finite
  // number, so it takes a range check and not just a parse check to refuse it.
  for (const char* line :
       {"not json", "\xff\xfe{\"cmd\": \"\xc3\"}", "{\"cmd\": \"frames\", \"n\": 1e999}", "[1,2]", R"({"nocmd": 1})", R"({"cmd": "fly"})", R"({"cmd": "load", "scene": "Moon"})",
        R"({"cmd": "frames", "n": -3})", R"({"cmd": "frames", "n": "ten"})", R"({"cmd": "seconds", "s": 1e300})",
        R"({"cmd": "key", "key": "Hyper"})", R"({"cmd": "call", "path": "Nobody", "component": "Recorder", "op": "Tick"})",
        R"({"cmd": "call", "path": "Keeper", "component": "Camera", "op": "Tick"})",
        R"({"cmd": "call", "path": "Keeper", "component": "Recorder", "op": "Fly"})",
        R"({"cmd": "call", "path": "Keeper", "component": "Recorder", "op": "Add", "arg": "lots"})",
        R"({"cmd": "get", "path": "Keeper", "component": "Recorder", "field": "wings"})",
        R"({"cmd": "set", "path": "Keeper", "component": "Recorder", "field": "counter", "value": "x"})",
        R"({"cmd": "set", "path": "Keeper", "component": "Recorder", "field": "target", "value": "No/Where"})",
        R"({"cmd": "click", "path": "Keeper"})"}) {
    const Json answer = send(d, line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].is_string()) << line;
  }
  // Neither the Add with "lots" nor the set to "x" may leave a trace: a refused command must not
  // change the component halfway.
  EXPECT_EQ(e->findByPath("Keeper")->getComponent<Recorder>()->counter, 0);
}

TEST_F(DriverSession, TwoRunsWithTheSameSeedAndInputsHashTheSame) {
  // Each run builds an engine and a driver of its own, so nothing but the seed and the inputs can
  // carry over between two runs.
  auto run = [&](std::uint64_t seed, int extra) {
    auto e = content.engine(seed);
    engine::Driver d(*e);
    send(d, R"({"cmd": "load", "scene": "Yard"})");
    std::vector<std::string> hashes;
    for (int i = 0; i < 5; ++i) {
      auto* r = e->findByPath("Keeper")->getComponent<Recorder>();
      // The random draw makes the seed visible in the state. The extra is added in the last round
      // alone, so two runs with one seed differ there and nowhere earlier.
      r->Add(e->random().range(0, 100) + (i == 4 ? extra : 0));
      send(d, R"({"cmd": "frames", "n": 7})");
      hashes.push_back(send(d, R"({"cmd": "hash"})")["hash"]);
    }
    return hashes;
  };
  EXPECT_EQ(run(7, 0), run(7, 0));
  EXPECT_NE(run(7, 0), run(8, 0));
  auto a = run(7, 0), b = run(7, 1);
  // With seed 7 both times, the first four rounds add the same numbers. In the fifth, one run adds
  // 1 more, and the hash must show a difference that small.
  EXPECT_EQ(a[3], b[3]);
  EXPECT_NE(a[4], b[4]);
}

// Five soldiers of one name under one parent, and roots whose names repeat or read as an index.
TEST(DriverPaths, EveryObjectHasAPathOfItsOwn) {
  TempContent content;
  std::string objects = R"({"id": 1, "name": "Squad"})";
  // Soldier i gets id i + 2 and counter i, so the counter tells which of the five a path has
  // reached: Soldier#3 has id 5 and counter 3.
  for (int i = 0; i < 5; ++i)
    objects += ", {\"id\": " + std::to_string(i + 2) + R"(, "name": "Soldier", "parent": 1, "components": [{"type": "Recorder", "fields": {"quiet": true, "counter": )" +
               std::to_string(i) + "}}]}";
  // Keeper targets id 5, which is Soldier#3, and Gun hangs under id 4, which is Soldier#2. The
  // root named "Box#1" looks like an index into objects named Box.
  objects += R"(, {"id": 7, "name": "Keeper", "components": [{"type": "Recorder", "fields": {"quiet": true, "target": 5}}]},
                {"id": 8, "name": "Keeper"}, {"id": 9, "name": "Box#1"}, {"id": 10, "name": "Gun", "parent": 4})";
  content.scene("Yard", "[" + objects + "]");
  auto e = content.engine();
  engine::Driver d(*e);
  auto send = [&](const Json& command) { return Json::parse(d.handleLine(command.dump())); };
  auto counterAt = [&](const std::string& path) {
    return send({{"cmd", "get"}, {"path", path}, {"component", "Recorder"}, {"field", "counter"}});
  };
  ASSERT_EQ(send({{"cmd", "load"}, {"scene", "Yard"}})["ok"], true);

  EXPECT_EQ(counterAt("Squad/Soldier#3")["value"], 3);
  EXPECT_EQ(counterAt("Squad/Soldier")["value"], 0);  // no index: the first
  // Indexes count from 0, so five soldiers end at #4 and #5 is refused, not wrapped or clamped.
  EXPECT_EQ(counterAt("Squad/Soldier#5")["error"], "no object at path 'Squad/Soldier#5'");
  const Json target = send({{"cmd", "get"}, {"path", "Keeper#0"}, {"component", "Recorder"}, {"field", "target"}});
  EXPECT_EQ(target["value"], "Squad/Soldier#3");

  const Json listed = send({{"cmd", "objects"}})["objects"];
  std::set<std::string> paths;
  for (const Json& o : listed) {
    const std::string path = o["path"];
    // insert reports false for a path already in the set, which is how a duplicate shows up.
    EXPECT_TRUE(paths.insert(path).second) << path << " is listed twice";
    const engine::GameObject* found = engine::findByUniquePath(*e, path);
    ASSERT_TRUE(found) << path;
    // The round trip: the listed path must lead back to the object with the listed id, not just to
    // some object of that name.
    EXPECT_EQ(found->instanceId(), o["id"].get<std::uint64_t>()) << path;
    EXPECT_EQ(engine::findByUniquePath(*e, "@" + std::to_string(found->instanceId())), found);
  }
  // A name that is unique among its siblings stays bare, as Squad does; a repeated one gets its
  // index, #0 included. "Box#1" is unique but gets #0 as well, since bare it would read as the
  // second Box.
  for (const char* path : {"Squad", "Squad/Soldier#0", "Squad/Soldier#4", "Squad/Soldier#2/Gun", "Keeper#1", "Box#1#0"})
    EXPECT_TRUE(paths.contains(path)) << path;
  const std::uint64_t third = engine::findByUniquePath(*e, "Squad/Soldier#2")->instanceId();
  EXPECT_EQ(counterAt("@" + std::to_string(third))["value"], 2);
  // An id can also start a longer path: the part after the slash is looked up below that object,
  // here the Gun under the third soldier.
  EXPECT_TRUE(engine::findByUniquePath(*e, "@" + std::to_string(third) + "/Gun"));
}
