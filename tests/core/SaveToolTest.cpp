// The save tool: show and edit a save file, refusing damaged files and bad fields untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/SaveLoadManager.h"
#include "engine/AtomicFile.h"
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
