// The progress record's holder and its save file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/SaveLoadManager.h"
#include "core/SingltonClass.h"
#include "engine/AtomicFile.h"
#include "engine/TempContent.h"

using namespace torvane;
namespace fs = std::filesystem;

namespace {

// `e` is initialised from `content`, so `content` has to be declared first; it is also destroyed
// last, after the engine that uses its folder.
struct Progress : ::testing::Test {
  enginetest::TempContent content;
  std::unique_ptr<engine::Engine> e = content.engine();
  std::string savePath() const { return content.dir() + "/data/Saved GameData"; }
  std::string fileBytes() const {
    std::string bytes;
    engine::readWholeFile(savePath(), bytes);
    return bytes;
  }
  // Adding the component runs the start-up load, so `data` is ready when this returns. Files have
  // to be prepared before the call.
  SingltonClass* startHolder(const std::string& name = "Holder") {
    return e->createObject(name).addComponent<SingltonClass>();
  }
  // Writes straight to the path, without a holder. A failing ASSERT in here ends only this helper,
  // not the test that called it.
  void writeRecord(const GameData& d) const {
    std::string error;
    ASSERT_TRUE(SaveLoadManager::WriteRecord(savePath(), d, error)) << error;
  }
};

}  // namespace

TEST_F(Progress, FirstStartWritesTheInitialRecordAndReadsItBack) {
  // Creating the engine alone writes nothing; the file appears when the holder starts.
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
  // 730 differs from the initial balance of 100, so the check below can tell a record that was
  // read from a fresh one.
  saved.balance = 730;
  writeRecord(saved);
  const std::string before = fileBytes();
  auto* holder = startHolder();
  EXPECT_EQ(holder->data->balance, 730);
  EXPECT_EQ(fileBytes(), before);
  GameData probe;
  // The probe differs from the saved record, so the file would change if it were written here.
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
  // A negative number and the largest 32-bit integer have to come back unchanged, along with the
  // ordinary values.
  d.balance = -5;
  d.coins = 2147483647;
  d.grenades = 9;
  d.TotalScore = 1234;
  d.levelsUnlocked = 7;
  d.survivalRecordTime = 321;
  d.selectedCar = 3;
  for (auto& car : d.carData) car->unlocked = true;
  // One locked weapon among unlocked ones shows a flag that is lost or lands at the wrong index.
  d.carData[1]->unlocked = false;
  ASSERT_TRUE(SaveLoadManager::SaveData(d));
  auto back = SaveLoadManager::LoadData();
  ASSERT_TRUE(back);
  EXPECT_TRUE(sameRecord(d, *back));
  // The cars are held through pointers, so equal content is not enough: the loaded record needs
  // car objects of its own.
  EXPECT_NE(back->carData[0], d.carData[0]);
}

// Whether an error line of the log holds `fragment`.
static bool logged(engine::Engine& e, std::string_view fragment) {
  // Only lines at error level count, so the same text logged as information does not satisfy a
  // check.
  for (const auto& line : e.log().lines())
    if (line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

// A save file the game cannot use: the start-up keeps it aside (its bytes untouched), plays on from
// the initial record, and leaves the main menu one notice that says where the file went.
static void expectKeptAside(engine::Engine& e, SingltonClass& holder, const std::string& path, const std::string& aside,
                     std::uintmax_t size, const std::string& cause) {
  // 100 is the initial balance. The callers save 900 or another value first, so this shows that
  // the unusable file was not taken over.
  EXPECT_EQ(holder.data->balance, 100);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(fs::file_size(aside), size);
  EXPECT_TRUE(logged(e, cause));
  EXPECT_TRUE(logged(e, aside));
  const auto notice = SaveLoadManager::TakeSaveFileNotice();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find(aside), std::string::npos) << *notice;
  EXPECT_FALSE(SaveLoadManager::TakeSaveFileNotice());  // told once
  // With the bad file moved away its old path is free, and saving and loading work normally again
  // in the same run.
  holder.data->balance = 150;
  ASSERT_TRUE(SaveLoadManager::SaveData(*holder.data));
  EXPECT_EQ(SaveLoadManager::LoadData()->balance, 150);
}

TEST_F(Progress, AFileTheGameCannotUseIsKeptAsideAndTheMenuIsToldOnce) {
  // `spoil` makes a good save unusable, `suffix` is the ending the file gets when it is set aside,
  // and `logged` is part of the expected error. Unusable contents end in .damaged, while a file
  // that cannot be read ends in .unreadable.
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> spoil;
    const char* suffix;
    const char* logged;
  };
  // Returns a spoiler that remembers its size by value. resize_file fills the added space with
  // zero bytes, so the record at the front stays whole and only the length is wrong.
  const auto grow = [](std::uintmax_t size) { return [size](const std::string& path) { fs::resize_file(path, size); }; };
  const Case cases[] = {
      {"cut short", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }, ".damaged",
       "is damaged (byte"},
      {"a save with a byte past the size limit", grow(SaveLoadManager::kMaxFileBytes + 1), ".damaged",
       "larger than 1 MiB"},
      {"a gigabyte", grow(std::uintmax_t{1} << 30), ".damaged", "larger than 1 MiB"},
      {"a read error", [](const std::string&) { engine::failNextReadsForTesting(1, EIO); }, ".unreadable",
       "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData saved;
    saved.balance = 900;
    writeRecord(saved);
    c.spoil(savePath());
    // The size is measured after spoiling, because the spoilt file is what has to be kept
    // unchanged.
    const auto size = fs::file_size(savePath());
    // The cases share one engine, so from the second case on this holder is not the shared
    // instance. It still reads the file into its own record, and that record is the one checked.
    auto* holder = startHolder();
    expectKeptAside(*e, *holder, savePath(), savePath() + c.suffix, size, c.logged);
    // Several cases use the same suffix, so the name has to be free again before the next one.
    fs::remove(savePath() + c.suffix);
  }
}

TEST_F(Progress, ASaveOfExactlyTheSizeLimitIsRead) {
  GameData saved;
  saved.balance = 900;
  writeRecord(saved);
  // Together with the case one byte larger above, this fixes the limit itself as still allowed.
  fs::resize_file(savePath(), SaveLoadManager::kMaxFileBytes);  // bytes after the record are ignored
  EXPECT_EQ(startHolder()->data->balance, 900);
}

// Runs `scenario` as a user whose file permissions hold: when the tests run as root, in a child
// process that has dropped to "nobody", with a content folder of its own.
static void withFilePermissionsEnforced(const std::function<void(enginetest::TempContent&)>& scenario) {
  // An ordinary user is already bound by file permissions, so the scenario can run in this
  // process.
  if (::geteuid() != 0) {
    enginetest::TempContent content;
    scenario(content);
    return;
  }
  // Text still in the output buffers would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first, because a process that has given up root may no longer change
    // it. Both changes are permanent, which is why they happen in a child. Exit status 2 tells a
    // failed change from a failed scenario.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    {
      // The folder is created after the switch of user, so the child owns it and can write there.
      // The block around it ends its lifetime before _exit, which runs no destructors.
      enginetest::TempContent content;
      scenario(content);
    }
    // _exit does not flush the buffers either, so without this the child's failure messages could
    // be lost.
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  // Failures recorded in the child do not reach the parent's test result; the exit status is what
  // carries them over.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scenario failed as an unprivileged user";
}

TEST(UnreadableSave, AFileOfModeZeroIsKeptAsideNotOverwritten) {
  withFilePermissionsEnforced([](enginetest::TempContent& content) {
    auto e = content.engine();
    const std::string path = content.dir() + "/data/Saved GameData";
    GameData saved;
    saved.balance = 900;
    std::string error;
    ASSERT_TRUE(SaveLoadManager::WriteRecord(path, saved, error)) << error;
    const auto size = fs::file_size(path);
    // Root can read a file of mode zero anyway, so this case means something only under the helper
    // above.
    fs::permissions(path, fs::perms::none);
    auto* holder = e->createObject("Holder").addComponent<SingltonClass>();
    expectKeptAside(*e, *holder, path, path + ".unreadable", size, "Permission denied");
    // Renaming keeps a file's mode, so the set-aside file is still unreadable. The owner gives
    // itself read permission back before checking that the old balance of 900 is inside.
    fs::permissions(path + ".unreadable", fs::perms::owner_read);
    std::string bytes;
    ASSERT_TRUE(engine::readWholeFile(path + ".unreadable", bytes));
    EXPECT_EQ(DecodeGameData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))->balance, 900);
  });
}

TEST_F(Progress, AnUnreadableFileThatCannotBeSetAsideIsNeverWrittenOver) {
  GameData saved;
  saved.balance = 900;
  writeRecord(saved);
  const std::string before = fileBytes();
  engine::failNextReadsForTesting(1, EIO);
  // The read fails once and so does the attempt to move the file aside. The file stays at its path
  // with contents the game has not seen.
  engine::failNextMovesForTesting(1);
  auto* holder = startHolder();
  EXPECT_EQ(holder->data->balance, 100);
  EXPECT_TRUE(logged(*e, "not written over in this run"));
  const auto notice = SaveLoadManager::TakeSaveFileNotice();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->find("left as it is"), std::string::npos) << *notice;
  holder->data->balance = 150;
  // Saving is refused although a write could succeed: the file on disk may hold good progress,
  // here a balance of 900, and the record in memory began from the initial one.
  EXPECT_FALSE(SaveLoadManager::SaveData(*holder->data));
  EXPECT_TRUE(logged(*e, "could not be read at start-up"));
  startHolder("LaterHolder");  // a later start-up in the same run reads the file, but still leaves it
  EXPECT_FALSE(SaveLoadManager::SaveData(*holder->data));
  EXPECT_EQ(fileBytes(), before);
}

TEST_F(Progress, TheNoticeWaitsForTheMenuAcrossRuns) {
  writeRecord(GameData());
  // Nine bytes are left of the record, too few to load, so the start-up leaves a notice.
  fs::resize_file(savePath(), 9);
  startHolder();
  // The first engine ends before the notice is taken. Unlike the state checked in CrossSceneTest,
  // the notice has to outlive its run, or a player who quits before reaching the menu would not be
  // told.
  e.reset();
  auto next = content.engine();
  EXPECT_TRUE(SaveLoadManager::TakeSaveFileNotice());
  next.reset();
  auto third = content.engine();
  EXPECT_FALSE(SaveLoadManager::TakeSaveFileNotice());
}

TEST_F(Progress, StartUpRemovesTemporaryFilesOfKilledWritesOnly) {
  writeRecord(GameData());
  const std::string dir = content.dir() + "/data/";
  // Names that go: the save's own name followed by .tmp, alone or with two numbers after it.
  const std::vector<std::string> stale = {"Saved GameData.tmp", "Saved GameData.tmp.4242.0", "Saved GameData.tmp.1.17"};
  // Names that stay: the save, a file set aside, a name that merely begins like a temporary one,
  // and a temporary file of something else.
  const std::vector<std::string> kept = {"Saved GameData", "Saved GameData.damaged", "Saved GameData.tmpfile",
                                         "Other.tmp.4242.0"};
  for (const auto& name : stale) std::ofstream(dir + name) << "half a save";
  // Append mode creates the files that are missing and leaves the existing save's contents alone;
  // the default mode would empty it.
  for (const auto& name : kept) std::ofstream(dir + name, std::ios::app);
  writeRecord(GameData());
  startHolder();
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir + name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir + name)) << name;
}

TEST_F(Progress, AFailedWriteKeepsTheOldFileAndTheChangeInMemory) {
  auto* holder = startHolder();
  const std::string before = fileBytes();
  holder->data->balance = 555;
  // Only the next write fails. The file must still hold the earlier record in full, and the record
  // in memory must keep 555, so that a later save can store it.
  engine::failNextWritesForTesting(1);
  EXPECT_FALSE(SaveLoadManager::SaveData(*holder->data));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(holder->data->balance, 555);
  EXPECT_NE(e->log().lines().back().text.find("progress not saved"), std::string::npos);
  // A folder in the way of the file: the rename fails the same way.
  fs::remove(savePath());
  fs::create_directory(savePath());
  // An entry inside keeps the folder from being empty, so a plain remove could not clear it out of
  // the way.
  fs::create_directory(savePath() + "/x");
  EXPECT_FALSE(SaveLoadManager::SaveData(*holder->data));
}

TEST_F(Progress, TheHolderSurvivesSceneLoadsAndALaterHolderTakesOverAfterItIsGone) {
  content.scene("Menu", R"([{"id": 1, "name": "Progress", "components": [{"type": "SingltonClass"}]}])");
  content.scene("Shop", R"([{"id": 1, "name": "ShopProgress", "components": [{"type": "SingltonClass"}]}])");
  ASSERT_TRUE(e->loadSceneNow("Menu"));
  auto* first = SingltonClass::Instance().get();
  // Nothing here saves the 42, so finding it after the scene change proves that the same record is
  // still in memory and was not read from the file again.
  first->data->balance = 42;
  ASSERT_TRUE(e->loadSceneNow("Shop"));
  EXPECT_EQ(SingltonClass::Instance().get(), first);
  EXPECT_EQ(SingltonClass::Instance()->data->balance, 42);
  e->destroy(first->gameObject());
  // The holder is looked up only after a frame has run, so that its destruction has taken effect.
  e->tick(1.0 / 60);
  EXPECT_FALSE(SingltonClass::Instance());
  // The same scene is loaded a second time. Its holder gave way while the first was alive, and now
  // that there is none it becomes the instance.
  ASSERT_TRUE(e->loadSceneNow("Shop"));
  ASSERT_TRUE(SingltonClass::Instance());
  EXPECT_EQ(SingltonClass::Instance()->gameObject().name(), "ShopProgress");
}
