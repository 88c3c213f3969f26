#include "core/SaveLoadManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <set>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"

namespace torvane {

namespace {

// The preference that keeps the main menu's notice until it is shown.
constexpr std::string_view kNoticeKey = "savefilenotice";

// Save files that could be neither read nor set aside this run: writing over them would destroy
// progress the player may still get back (a permission fixed, a disk that reads again).
std::set<std::string>& untouchable() {
  static std::set<std::string> paths;
  return paths;
}

bool surelyMissing(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

void keepNotice(const std::string& text) { engine::Engine::current().prefs().setString(kNoticeKey, text); }

// A file the game cannot use is renamed aside, never deleted, so progress can still be recovered
// from it (torvane-save recover). If even that fails it stays where it is, unwritten.
void keepAside(const std::string& path, const std::string& suffix, const std::string& problem) {
  std::string moveError;
  if (auto aside = engine::moveAside(path, suffix, moveError)) {
    engine::Debug::logError("save file '" + path + "' " + problem + "; kept as '" + *aside + "'");
    keepNotice("Your saved progress could not be loaded. The save file has been kept as \"" + *aside +
               "\", and the game starts with new progress.");
    return;
  }
  untouchable().insert(path);
  engine::Debug::logError("save file '" + path + "' " + problem + " and cannot be set aside (" + moveError +
                          "); it is left as it is and not written over in this run");
  keepNotice("Your saved progress could not be loaded. The save file \"" + path +
             "\" has been left as it is, and progress is not saved until the game is started again.");
}

}  // namespace

std::string SaveLoadManager::Path() {
  return engine::Engine::current().application().persistentDataPath() + "/" + std::string(fileName);
}

bool SaveLoadManager::WriteRecord(const std::string& path, const GameData& data, std::string& error) {
  const auto bytes = EncodeGameData(data);
  const auto result = engine::writeFileAtomically(path, bytes);
  if (!result.ok) error = result.error;
  return result.ok;
}

bool SaveLoadManager::SaveData(const GameData& data) {
  const std::string path = Path();
  if (untouchable().contains(path)) {
    engine::Debug::logError("progress not saved: the save file '" + path + "' could not be read at start-up");
    return false;
  }
  std::string error;
  if (WriteRecord(path, data, error)) return true;
  engine::Debug::logError("progress not saved: " + error);
  return false;
}

void SaveLoadManager::SaveDefualtData(GameData& data) {
  // A file that cannot even be looked at may hold progress: only a missing one is replaced.
  if (!surelyMissing(Path())) return;
  data.InitializeCarNames();
  SaveData(data);
}

std::unique_ptr<GameData> SaveLoadManager::LoadData() {
  const std::string path = Path();
  std::string bytes;
  const engine::ReadResult read = engine::readFileCapped(path, kMaxFileBytes, bytes);
  switch (read.status) {
    case engine::ReadResult::Status::Missing:
      engine::Debug::logError("No Data File Saved");
      return nullptr;
    case engine::ReadResult::Status::Failed:
      keepAside(path, ".unreadable", "cannot be read (" + read.error + ")");
      return nullptr;
    case engine::ReadResult::Status::TooLarge:
      keepAside(path, ".damaged", "is damaged (larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB)");
      return nullptr;
    case engine::ReadResult::Status::Read: break;
  }
  auto decoded = DecodeGameData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) {
    keepAside(path, ".damaged", "is damaged (" + decoded.error().describe() + ")");
    return nullptr;
  }
  return std::make_unique<GameData>(std::move(decoded).value());
}

void SaveLoadManager::RemoveStaleTemporaries() { engine::removeStaleTemporaries(Path()); }

std::optional<std::string> SaveLoadManager::TakeSaveFileNotice() {
  engine::PlayerPrefs& prefs = engine::Engine::current().prefs();
  if (!prefs.hasKey(kNoticeKey)) return std::nullopt;
  std::string text = prefs.getString(kNoticeKey);
  prefs.deleteKey(kNoticeKey);
  return text;
}

}  // namespace torvane
