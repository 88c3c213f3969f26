// The progress record's holder and its save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/AtomicFile.h"
#include "engine/TempContent.h"

using namespace torvane;
namespace fs = std::filesystem;

namespace {

struct Progress : ::testing::Test {
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e = content.engine();
  std::string savePath() const { return content.dir() + "/data/Saved GameData"; }
  std::string fileBytes() const {
    std::string bytes;
    engine::readWholeFile(savePath(), bytes);
    return bytes;
  }
  SingltonClass* startHolder(const std::string& name = "Holder") {
    return e->createObject(name).addComponent<SingltonClass>();
  }
  void writeRecord(const GameData& d) const {
    std::string error;
    ASSERT_TRUE(SaveLoadManager::WriteRecord(savePath(), d, error)) << error;
  }
};

}  // namespace

TEST_F(Progress, FirstStartWritesTheInitialRecordAndReadsItBack) {
  ASSERT_FALSE(fs::exists(savePath()));
  auto* holder = startHolder();
  ASSERT_TRUE(fs::exists(savePath()));
  EXPECT_EQ(SingltonClass::Instance().get(), holder);
  EXPECT_TRUE(holder->gameObject().survivesSceneLoad());
  const GameData& d = *holder->data;
  EXPECT_EQ(d.balance, 100);
  EXPECT_EQ(d.coins, 2);
  EXPECT_EQ(d.grenades, 1);
  EXPECT_EQ(d.TotalScore, 0);
  EXPECT_EQ(d.levelsUnlocked, 1);
  EXPECT_EQ(d.survivalRecordTime, 0);
  EXPECT_EQ(d.selectedCar, 0);
  ASSERT_EQ(d.carData.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(d.carData[i]->unlocked, i == 0) << i;
}

TEST_F(Progress, AnExistingFileIsReadAndNotRewrittenByStartUp) {
  GameData saved;
  saved.balance = 730;
  writeRecord(saved);
  const std::string before = fileBytes();
  auto* holder = startHolder();
  EXPECT_EQ(holder->data->balance, 730);
  EXPECT_EQ(fileBytes(), before);
  GameData probe;
  probe.carData[3]->unlocked = true;
  SaveLoadManager::SaveDefualtData(probe);  // the file exists: nothing changes
  EXPECT_EQ(fileBytes(), before);
  EXPECT_TRUE(probe.carData[3]->unlocked);
}

TEST_F(Progress, LoadWithoutAFileLogsAndGivesNothing) {
  EXPECT_EQ(SaveLoadManager::LoadData(), nullptr);
  EXPECT_TRUE(e->log().contains("No Data File Saved", engine::LogLevel::Error));
}

TEST_F(Progress, ASecondHolderDoesNotReplaceTheFirst) {
  auto* first = startHolder("First");
  auto* second = startHolder("Second");
  EXPECT_EQ(SingltonClass::Instance().get(), first);
  EXPECT_FALSE(second->gameObject().survivesSceneLoad());
  EXPECT_NE(second->data, first->data);  // its own record, not the shared one
}

TEST_F(Progress, SaveThenLoadGivesAnEqualNewRecord) {
  GameData d;
  d.balance = -5;
  d.coins = 2147483647;
  d.grenades = 9;
  d.TotalScore = 1234;
  d.levelsUnlocked = 7;
  d.survivalRecordTime = 321;
  d.selectedCar = 3;
  for (auto& car : d.carData) car->unlocked = true;
  d.carData[1]->unlocked = false;
  ASSERT_TRUE(SaveLoadManager::SaveData(d));
  auto back = SaveLoadManager::LoadData();
  ASSERT_TRUE(back);
  EXPECT_TRUE(sameRecord(d, *back));
  EXPECT_NE(back->carData[0], d.carData[0]);
}

TEST_F(Progress, ADamagedFileIsKeptAsideAndTheInitialRecordIsUsed) {
  GameData saved;
  saved.balance = 900;
  writeRecord(saved);
  const std::string good = fileBytes();
  std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 2);
  auto* holder = startHolder();
  EXPECT_EQ(holder->data->balance, 100);
  EXPECT_TRUE(fs::exists(savePath() + ".damaged"));
  EXPECT_FALSE(fs::exists(savePath()));
  EXPECT_NE(e->log().lines().back().text.find("damaged"), std::string::npos);
  holder->data->balance = 150;
  ASSERT_TRUE(SaveLoadManager::SaveData(*holder->data));
  EXPECT_EQ(SaveLoadManager::LoadData()->balance, 150);
}

TEST_F(Progress, AFailedWriteKeepsTheOldFileAndTheChangeInMemory) {
  auto* holder = startHolder();
  const std::string before = fileBytes();
  holder->data->balance = 555;
  engine::failNextWritesForTesting(1);
  EXPECT_FALSE(SaveLoadManager::SaveData(*holder->data));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(holder->data->balance, 555);
  EXPECT_NE(e->log().lines().back().text.find("progress not saved"), std::string::npos);
  // A folder in the way of the file: the rename fails the same way.
  fs::remove(savePath());
  fs::create_directory(savePath());
  fs::create_directory(savePath() + "/x");
  EXPECT_FALSE(SaveLoadManager::SaveData(*holder->data));
}

TEST_F(Progress, TheHolderSurvivesSceneLoadsAndALaterHolderTakesOverAfterItIsGone) {
  content.scene("Menu", R"([{"id": 1, "name": "Progress", "components": [{"type": "SingltonClass"}]}])");
  content.scene("Shop", R"([{"id": 1, "name": "ShopProgress", "components": [{"type": "SingltonClass"}]}])");
  ASSERT_TRUE(e->loadSceneNow("Menu"));
  auto* first = SingltonClass::Instance().get();
  first->data->balance = 42;
  ASSERT_TRUE(e->loadSceneNow("Shop"));
  EXPECT_EQ(SingltonClass::Instance().get(), first);
  EXPECT_EQ(SingltonClass::Instance()->data->balance, 42);
  e->destroy(first->gameObject());
  e->tick(1.0 / 60);
  EXPECT_FALSE(SingltonClass::Instance());
  ASSERT_TRUE(e->loadSceneNow("Shop"));
  ASSERT_TRUE(SingltonClass::Instance());
  EXPECT_EQ(SingltonClass::Instance()->gameObject().name(), "ShopProgress");
}
