// The save tool: show and edit a save file, refusing damaged files and bad fields untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/GameDataJson.h"
#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/AtomicFile.h"
#include "engine/Driver.h"
#include "engine/RunCommand.h"
#include "engine/TempContent.h"

using namespace torvane;

namespace {
using ToolRun = enginetest::CommandResult;

ToolRun tool(const std::string& args) { return enginetest::runCommand(std::string(TORVANE_SAVE_TOOL) + " " + args); }

struct SaveTool : ::testing::Test {
  enginetest::TempContent content;
  std::string file = content.dir() + "/data/Saved GameData";
  std::string quoted = "'" + file + "'";
  void SetUp() override {
    GameData d;
    d.balance = 730;
    std::string error;
    ASSERT_TRUE(SaveLoadManager::WriteRecord(file, d, error));
  }
  std::string bytes() const {
    std::string b;
    engine::readWholeFile(file, b);
    return b;
  }
};
}  // namespace

TEST_F(SaveTool, ShowsTheRecordAsJson) {
  const ToolRun r = tool("show " + quoted);
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["balance"], 730);
  EXPECT_EQ(j["carData"].size(), 5u);
  EXPECT_EQ(j["carData"][0]["unlocked"], true);
}

TEST_F(SaveTool, SetsFieldsAndWritesTheFileAsTheGameDoes) {
  ASSERT_EQ(tool("set " + quoted + " coins=9 carData[2].unlocked=true").status, 0);
  const auto j = nlohmann::json::parse(tool("show " + quoted).out);
  EXPECT_EQ(j["coins"], 9);
  EXPECT_EQ(j["carData"][2]["unlocked"], true);
  GameData expected;
  expected.balance = 730;
  expected.coins = 9;
  expected.carData[2]->unlocked = true;
  const auto encoded = EncodeGameData(expected);
  EXPECT_EQ(bytes(), std::string(encoded.begin(), encoded.end()));
}

TEST_F(SaveTool, RefusesBadFieldsAndDamagedFilesWithoutTouchingThem) {
  const std::string before = bytes();
  for (const char* args : {" balance=lots", " wings=2", " carData[9].unlocked=true", " carData[1].unlocked=maybe",
                           " balance", " coins=99999999999"}) {
    const ToolRun r = tool("set " + quoted + args);
    EXPECT_NE(r.status, 0) << args;
    EXPECT_NE(r.out.find("unchanged"), std::string::npos) << r.out;
    EXPECT_EQ(bytes(), before) << args;
  }
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(before.data(), 1, before.size() - 7, f);
  std::fclose(f);
  const std::string damaged = bytes();
  for (const std::string& args : {"show " + quoted, "set " + quoted + " coins=1"}) {
    const ToolRun r = tool(args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("not a readable save file"), std::string::npos) << r.out;
    EXPECT_EQ(bytes(), damaged);
  }
  EXPECT_NE(tool("frobnicate " + quoted).status, 0);
}

// The record has one description: the JSON view, the save tool and the driver read the fields the
// save file writes, in its order, and an edit of one field leaves the others as they were.
TEST(ProgressRecordFields, OneDescriptionServesTheSaveFileTheJsonViewAndTheDriver) {
  GameData d;
  d.balance = 730;
  d.carData[3] = d.carData[1];  // shared, as a file read from disk may have it
  d.carData[4] = nullptr;
  const auto graph = toGraph(d);
  const nrbf::ClassObject& record = *graph.root()->asClass();
  const auto view = gameDataToJson(d);
  std::vector<std::string> viewFields;
  for (const auto& [name, value] : view.items()) viewFields.push_back(name);
  std::vector<std::string> fileFields = record.metadata->memberNames;
  std::sort(viewFields.begin(), viewFields.end());  // the view is a JSON object: its keys are sorted
  std::sort(fileFields.begin(), fileFields.end());
  EXPECT_EQ(viewFields, fileFields);
  EXPECT_EQ(view["carData"][4], nullptr);

  ASSERT_EQ(assignGameDataField(d, "coins=9"), std::nullopt);
  EXPECT_EQ(d.coins, 9);
  EXPECT_EQ(d.carData[3], d.carData[1]) << "an edit of another field keeps the shared entry";
  EXPECT_NE(assignGameDataField(d, "carData[4].unlocked=true"), std::nullopt) << "an empty slot has no field";

  enginetest::TempContent content;
  auto e = content.engine();
  auto* holder = e->createObject("Progress").addComponent<SingltonClass>();
  engine::Driver driver(*e);
  auto ask = [&](const std::string& line) { return nlohmann::json::parse(driver.handleLine(line)); };
  holder->data->balance = 55;
  EXPECT_EQ(ask(R"({"cmd": "get", "path": "Progress", "component": "SingltonClass", "field": "data.balance"})")["value"], 55);
  EXPECT_TRUE(ask(R"({"cmd": "set", "path": "Progress", "component": "SingltonClass", "field": "data.carData[2].unlocked", "value": true})")["ok"]);
  EXPECT_TRUE(holder->data->carData[2]->unlocked);
  EXPECT_FALSE(ask(R"({"cmd": "set", "path": "Progress", "component": "SingltonClass", "field": "data.balance", "value": "lots"})")["ok"]);
  EXPECT_EQ(holder->data->balance, 55);
}
