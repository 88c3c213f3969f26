// Checks against mono's BinaryFormatter itself: it reads what we write, and it still writes the
// committed fixtures. Skipped where mono or the reference tool is not installed.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "TestSupport.h"
#include "core/GameData.h"

namespace torvane::nrbftest {
namespace {

namespace fs = std::filesystem;

#if defined(TORVANE_NRBF_REFERENCE_TOOL) && defined(TORVANE_NRBF_MONO)
// Both paths are fixed when the build is configured.
const std::string kTool = TORVANE_NRBF_REFERENCE_TOOL;
const std::string kMono = TORVANE_NRBF_MONO;
#else
// Left empty so that the rest still compiles; monoAvailable then returns false and the tests skip.
const std::string kTool;
const std::string kMono;
#endif

// Existence is checked at run time as well, since either file may have gone since the build was
// configured.
bool monoAvailable() { return !kTool.empty() && !kMono.empty() && fs::exists(kTool) && fs::exists(kMono); }

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on.
#define SKIP_WITHOUT_MONO()                                                                                   \
  if (!monoAvailable())                                                                                        \
  GTEST_SKIP() << "mono or the reference tool is not available (install mono-mcs and mono-runtime, then " \
                  "reconfigure); the committed fixtures still cover the format"

// Runs the reference tool and returns its standard output; fails the test on a non-zero exit.
std::string runTool(const std::string& arguments) {
  // Standard error is merged in so that a failure message shows it. It also means that anything
  // mono prints there ends up in the dump being compared. Callers quote the paths inside the
  // arguments.
  const std::string command = kMono + " " + kTool + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // ASSERT cannot be used in a function that returns a value, hence the check followed by an early
  // return.
  EXPECT_NE(pipe, nullptr);
  if (!pipe) return {};
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  // pclose waits for the tool and returns its wait status, which is 0 only after a normal exit
  // with code 0.
  EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
  return output;
}

fs::path scratchDir(const std::string& name) {
  // The process id keeps test runs that happen at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("torvane-nrbf-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// What the tool's dump prints for a record.
std::string expectedDump(const GameData& d) {
  // The text has to match the tool's dump character for character, line breaks included.
  std::ostringstream out;
  out << "balance " << d.balance << "\ncoins " << d.coins << "\ngrenades " << d.grenades << "\nTotalScore "
      << d.TotalScore << "\nlevelsUnlocked " << d.levelsUnlocked << "\nsurvivalRecordTime " << d.survivalRecordTime
      << "\nselectedCar " << d.selectedCar << "\ncarData " << d.carData.size() << "\n";
  for (std::size_t i = 0; i < d.carData.size(); ++i) {
    const CarData* c = d.carData[i].get();
    out << "carData[" << i << "] " << (!c ? "null" : c->unlocked ? "unlocked" : "locked");
    // Looks for the first earlier slot holding the same car, by pointer. If slots 0 and 3 share
    // one, slot 3 prints "same-as 0". Nulls are skipped, or each later null would count as shared
    // with the first.
    for (std::size_t j = 0; c && j < i; ++j) {
      if (d.carData[j].get() == c) {
        out << " same-as " << j;
        break;
      }
    }
    out << "\n";
  }
  return out.str();
}

TEST(NrbfMonoReference, ReadsTheFilesWeWrite) {
  SKIP_WITHOUT_MONO();
  const fs::path dir = scratchDir("read");
  // Starts with shared cars, then adds two nulls in slots 5 and 6 and the car of slot 2 again in
  // slot 7, so a shared reference follows a run of nulls.
  GameData mixed = referenceRecord("shared_reference");
  mixed.carData.push_back(nullptr);
  mixed.carData.push_back(nullptr);
  mixed.carData.push_back(mixed.carData[2]);
  mixed.balance = -730;
  // Copying a record copies its car pointers, so the sharing inside "mixed" survives being put
  // into the list.
  for (const auto& [name, record] : std::vector<std::pair<std::string, GameData>>{
           {"defaults", GameData()},
           {"odd_values", referenceRecord("odd_values")},
           {"all_owned", referenceRecord("all_owned")},
           {"mixed", mixed},
           {"null_run_long", referenceRecord("null_run_long")},
           {"no_cars", referenceRecord("no_cars")}}) {
    SCOPED_TRACE(name);
    // The library name goes into the stream but must not change what the tool reads from it.
    for (const char* library : {kGameDataLibraryName.data(), "Assembly-CSharp"}) {
      const fs::path file = dir / (name + ".bin");
      const Bytes bytes = EncodeGameData(record, library);
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the tool opens it.
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
      EXPECT_EQ(runTool("dump '" + file.string() + "'"), expectedDump(record)) << library;
    }
  }
  fs::remove_all(dir);
}

TEST(NrbfMonoReference, StillWritesTheCommittedFixtures) {
  SKIP_WITHOUT_MONO();
  const fs::path dir = scratchDir("write");
  runTool("write '" + dir.string() + "'");
  std::size_t compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes fresh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Files are paired by stem; one the tool writes without a committed counterpart fails inside
    // loadFixture.
    EXPECT_EQ(fresh, loadFixture(entry.path().stem().string()));
    ++compared;
  }
  // Covers the opposite direction: a committed fixture the tool no longer writes would never come
  // up in the loop, but it makes the counts differ.
  EXPECT_EQ(compared, std::distance(fs::directory_iterator(TORVANE_NRBF_FIXTURES), fs::directory_iterator()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace torvane::nrbftest
