// The save tool: show, edit and recover a save file, refusing damaged files and bad fields untouched,
// and two writers of one file at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/GameDataJson.h"
#include "core/SaveFileEdit.h"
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
  const ToolRun r = tool("set " + quoted + " coins=1");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("not a readable save file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unchanged"), std::string::npos) << r.out;
  EXPECT_EQ(bytes(), damaged);
  EXPECT_NE(tool("frobnicate " + quoted).status, 0);
}

// The file cut inside the weapons: what was read, and where the reading stopped.
TEST_F(SaveTool, ShowsWhatADamagedFileStillHoldsAndRecoversIt) {
  const std::string whole = bytes();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(whole.data(), 1, whole.size() - 7, f);
  std::fclose(f);
  const std::string damaged = bytes();

  const ToolRun shown = enginetest::runCommand("{ " + std::string(TORVANE_SAVE_TOOL) + " show " + quoted + " 2>/dev/null; }");
  EXPECT_NE(shown.status, 0);
  const auto j = nlohmann::json::parse(shown.out);
  EXPECT_EQ(j["balance"], 730);
  const ToolRun told = enginetest::runCommand("{ " + std::string(TORVANE_SAVE_TOOL) + " show " + quoted + " >/dev/null; }");
  EXPECT_NE(told.out.find("stopped at byte " + std::to_string(damaged.size() - 3) + ": truncated"), std::string::npos)
      << told.out;  // inside the last weapon's record, at its id
  EXPECT_NE(told.out.find("initial values: carData[4]\n"), std::string::npos) << told.out;

  const std::string out = content.dir() + "/data/recovered";
  const ToolRun recovered = tool("recover " + quoted + " '" + out + "'");
  ASSERT_EQ(recovered.status, 0) << recovered.out;
  std::string written;
  ASSERT_TRUE(engine::readWholeFile(out, written));
  auto record = DecodeGameData(std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->balance, 730);
  EXPECT_TRUE(record->carData[0]->unlocked);
  EXPECT_EQ(bytes(), damaged);  // the damaged file stays for another try

  const ToolRun again = tool("recover " + quoted + " '" + out + "'");
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.out.find("exists"), std::string::npos) << again.out;
  EXPECT_NE(tool("recover '" + file + ".missing' '" + out + ".2'").status, 0);
}

// A record of a hundred weapons writes more than the limit of 1 KiB (a smaller limit would stop a
// sanitizer's runtime before the tool starts).
TEST_F(SaveTool, AFileSizeLimitIsAnErrorNotTheEndOfTheTool) {
  GameData large;
  large.carData.resize(100);
  large.InitializeCarNames();
  std::string error;
  ASSERT_TRUE(SaveLoadManager::WriteRecord(file, large, error));
  ASSERT_GT(bytes().size(), 1024u);
  const std::string before = bytes();
  const ToolRun r = enginetest::runCommand("ulimit -f 1; exec " + std::string(TORVANE_SAVE_TOOL) + " set " + quoted + " coins=3");
  EXPECT_EQ(r.status >> 8, 1) << r.out;  // exited with 1, not killed by a signal
  EXPECT_NE(r.out.find("File too large"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unchanged"), std::string::npos) << r.out;
  EXPECT_EQ(bytes(), before);
}

// Two writers change different fields of one file at once, 500 times each: every write is
// reported as done, and neither ever undoes the other's change.
TEST_F(SaveTool, TwoWritersAtOnceNeitherFailNorLoseAValue) {
  constexpr int kRounds = 500;
  std::atomic<int> failures{0};
  std::atomic<int> lost{0};
  const auto writer = [&](const std::string& field, std::int32_t GameData::*member) {
    for (int i = 1; i <= kRounds; ++i) {
      if (EditSaveFile(file, {field + "=" + std::to_string(i)})) ++failures;
      const SaveFileContents now = ReadSaveFile(file);
      if (now.state != SaveFileContents::State::Whole || now.salvage.data.*member < i) ++lost;
    }
  };
  std::thread a(writer, "balance", &GameData::balance);
  std::thread b(writer, "coins", &GameData::coins);
  a.join();
  b.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(lost, 0);
  const SaveFileContents last = ReadSaveFile(file);
  EXPECT_EQ(last.salvage.data.balance, kRounds);
  EXPECT_EQ(last.salvage.data.coins, kRounds);
  for (const auto& entry : std::filesystem::directory_iterator(content.dir() + "/data"))
    EXPECT_EQ(entry.path().filename(), "Saved GameData");  // no temporary file left behind
}

// The same race between two runs of the tool: no false "unchanged".
TEST_F(SaveTool, TwoRunsOfTheToolAtOnceBothWrite) {
  for (int i = 1; i <= 20; ++i) {
    const ToolRun r = tool("set " + quoted + " balance=" + std::to_string(i) + " & " + TORVANE_SAVE_TOOL + " set " +
                           quoted + " coins=" + std::to_string(i) + "; wait $!");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.out, "");
    const auto j = nlohmann::json::parse(tool("show " + quoted).out);
    ASSERT_EQ(j["balance"], i);
    ASSERT_EQ(j["coins"], i);
  }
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

